#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/interpreter_environment.h"
#include "platform/file_system.h"
#include "platform/lock_set.h"

namespace ormiva {

class Console;

/// The block size when none, or no usable one, is given: the largest environment DOS allows.
inline constexpr std::uint32_t kDefaultShellEnvironmentSize = 32768;

/// The environment block size that the text of ORMIVA_SHELL_ENV_SIZE asks for: a decimal count of
/// 1 to 32768 bytes, rounded up to a multiple of 16. Anything else (empty, not only digits, 0 or
/// more than 32768) gives the default.
std::uint32_t shellEnvironmentSize(std::string_view text);

/// The command interpreter's environment of this host: a file of NAME=value lines, read as DOS
/// text. Every change loads the file as the interpreter's environment block into a fresh
/// simulated DOS memory, edits it there as DOS memory is edited, and writes the block's strings
/// back, one a line: to a new file beside it, flushed to the disk and renamed over it.
class ShellEnvironmentFile : public InterpreterEnvironment {
 public:
  /// Works on the file `path` (a link followed to its target) through `files`, reporting a failed
  /// read as a run-time error on `console`, with an environment block of `size` bytes (a multiple
  /// of 16, at most 32768). Each change holds the lock of the file's folder, taken through
  /// `locks` (the run's, so a pair that holds it already does not wait for itself), waiting up to
  /// `lockWait` seconds for another run.
  ShellEnvironmentFile(
      platform::FileSystem& files, Console& console, std::string path, std::uint32_t size,
      std::shared_ptr<platform::LockSet> locks = std::make_shared<platform::LockSet>(),
      int lockWait = platform::kDefaultLockWaitSeconds);

  /// False, with the file left as it was, when the file cannot be opened or replaced, when its
  /// contents do not fit the block, when the change does not fit, or when another run changed
  /// the file all the time the lock was waited for.
  bool setVariable(const ShortText& name, const ShortText& value) override;
  /// The same file and block size, through `files`.
  std::unique_ptr<InterpreterEnvironment> dryRunCopy(platform::FileSystem& files) override;
  /// The same file and block size, its failed reads reported on `console`.
  std::unique_ptr<InterpreterEnvironment> reportingTo(Console& console) override;

 private:
  platform::FileSystem& files_;
  Console& console_;
  std::string path_;
  std::uint32_t size_;
  std::shared_ptr<platform::LockSet> locks_;
  int lockWait_;
};

}  // namespace ormiva
