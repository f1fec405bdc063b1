#pragma once
#include <memory>

#include "front_end/short_text.h"

namespace ormiva {

class Environment;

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

/// The interpreter environment of this host: the stand-in named by ORMIVA_SHELL_ENV, or none.
std::unique_ptr<InterpreterEnvironment> makeHostInterpreterEnvironment(Environment& environment);

}  // namespace ormiva
