#pragma once
// This host's console and environment (POSIX or Windows, chosen when the program is built), and the
// stand-ins it offers for the DOS command interpreter's environment and for NetWare. Only the
// program and the tests use this header.
#include <memory>
#include <string>
#include <string_view>

#include "base/console.h"
#include "base/environment.h"
#include "base/group_membership.h"
#include "base/interpreter_environment.h"
#include "platform/file_system.h"
#include "platform/lock_set.h"

namespace ormiva {

/// Standard output or standard error.
enum class StandardStream { Output, Error };

/// What writeToConsole did.
enum class ConsoleWrite {
  NotAConsole,  ///< nothing: the stream takes bytes
  Written,
  Failed,  ///< a console that did not take the text, errno set
};

/// Writes `text` to `stream` when that is a console that takes characters rather than bytes (a
/// Windows console: see platform::consoleText); nothing elsewhere.
ConsoleWrite writeToConsole(StandardStream stream, std::string_view text);

/// The process's standard output, standard error and standard input (file descriptor 0, read
/// unbuffered).
class StandardConsole : public Console {
 public:
  void write(std::string_view text) override;
  void error(std::string_view text) override;
  void readLine() override;
  bool inputIsTerminal() override;
  void flush() override;
  int outputError() override;

 private:
  /// Notes the reason of a failed write to standard output, unless one is noted already.
  void noteOutputError(int error);

  int outputError_ = 0;  ///< the first failed write's reason
};

/// The environment this process was started with (on Windows, names ignore letter case, as the
/// host's own lookups do).
class ProcessEnvironment : public Environment {
 public:
  std::string lookup(std::string_view name) override;
  std::string lookupText(std::string_view name) override;
  bool isSet(std::string_view name) override;
};

/// The membership answer of this host: the stand-in named by ORMIVA_NETWARE, its description
/// read through `files` when the run starts, or no requester.
std::unique_ptr<GroupMembership> makeHostGroupMembership(Environment& environment,
                                                         platform::FileSystem& files);

/// The interpreter environment of this host: the stand-in named by ORMIVA_SHELL_ENV, its file
/// read and written through `files` (a failed read reported on `console`) under the run's
/// `locks`, or none.
std::unique_ptr<InterpreterEnvironment> makeHostInterpreterEnvironment(
    Environment& environment, platform::FileSystem& files, Console& console,
    std::shared_ptr<platform::LockSet> locks = std::make_shared<platform::LockSet>());

}  // namespace ormiva
