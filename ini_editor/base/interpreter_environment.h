#pragma once
#include <memory>

#include "base/short_text.h"
#include "platform/file_system.h"

namespace ormiva {

class Console;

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
  /// The same environment, reporting what goes wrong on `console` (the run's, when it collects
  /// its messages); one that reports nothing hands out a stand-in for itself.
  virtual std::unique_ptr<InterpreterEnvironment> reportingTo(Console& console);
};

/// Another environment under a second handle: every call goes to it.
class SameInterpreterEnvironment : public InterpreterEnvironment {
 public:
  explicit SameInterpreterEnvironment(InterpreterEnvironment& same) : same_(same) {}
  bool setVariable(const ShortText& name, const ShortText& value) override {
    return same_.setVariable(name, value);
  }
  std::unique_ptr<InterpreterEnvironment> dryRunCopy(platform::FileSystem& files) override {
    return same_.dryRunCopy(files);
  }
  std::unique_ptr<InterpreterEnvironment> reportingTo(Console& console) override {
    return same_.reportingTo(console);
  }

 private:
  InterpreterEnvironment& same_;
};

inline std::unique_ptr<InterpreterEnvironment> InterpreterEnvironment::reportingTo(Console&) {
  return std::make_unique<SameInterpreterEnvironment>(*this);
}

/// No command interpreter environment can be found: every change fails.
class NoInterpreterEnvironment : public InterpreterEnvironment {
 public:
  bool setVariable(const ShortText&, const ShortText&) override { return false; }
  std::unique_ptr<InterpreterEnvironment> dryRunCopy(platform::FileSystem&) override {
    return std::make_unique<NoInterpreterEnvironment>();
  }
};

}  // namespace ormiva
