#pragma once
#include <memory>

#include "base/short_text.h"
#include "platform/file_system.h"

namespace ormiva {

/// The environment of the command interpreter that started ormiva, which S lines edit so that
/// the values outlive the run.
class InterpreterEnvironment {
 public:
  virtual ~InterpreterEnvironment() = default;
  /// Sets `name` to `value`, or removes it when `value` is empty; false when nothing was changed
  /// (no interpreter environment found, or no room in it).
  virtual bool setVariable(const ShortText& name, const ShortText& value) = 0;
  /// For a dry run: an environment that starts as this one and answers every change as this one
  /// would, but never passes a change on to the command interpreter. One kept in a file reads and
  /// writes that file through `files`, which keep the writes in memory.
  virtual std::unique_ptr<InterpreterEnvironment> dryRunCopy(platform::FileSystem& files) = 0;
};

/// No command interpreter environment can be found: every change fails.
class NoInterpreterEnvironment : public InterpreterEnvironment {
 public:
  bool setVariable(const ShortText&, const ShortText&) override { return false; }
  std::unique_ptr<InterpreterEnvironment> dryRunCopy(platform::FileSystem&) override {
    return std::make_unique<NoInterpreterEnvironment>();
  }
};

}  // namespace ormiva
