#pragma once
#include "base/short_text.h"

namespace ormiva {

/// The environment of the command interpreter that started ormiva, which S lines edit so that
/// the values outlive the run.
class InterpreterEnvironment {
 public:
  virtual ~InterpreterEnvironment() = default;
  /// Sets `name` to `value`, or removes it when `value` is empty; false when nothing was changed
  /// (no interpreter environment found, or no room in it).
  virtual bool setVariable(const ShortText& name, const ShortText& value) = 0;
};

/// No command interpreter environment can be found: every change fails.
class NoInterpreterEnvironment : public InterpreterEnvironment {
 public:
  bool setVariable(const ShortText&, const ShortText&) override { return false; }
};

}  // namespace ormiva
