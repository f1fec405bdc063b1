#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ormiva {

/// The file that stands in for the command interpreter's environment. Abstract so tests can make
/// reading or replacing it fail.
class ShellEnvFiles {
 public:
  virtual ~ShellEnvFiles() = default;
  /// The bytes of `path`; empty when there is no such file; nothing when it cannot be read.
  virtual std::optional<std::string> read(const std::string& path) = 0;
  /// Replaces `path` with `contents` through a new file in the same directory renamed over it;
  /// false when that fails, with the old file left whole.
  virtual bool replace(const std::string& path, std::string_view contents) = 0;
};

/// The host's files: PosixShellEnvFiles or Win32ShellEnvFiles, whichever this build is for.
std::unique_ptr<ShellEnvFiles> makeHostShellEnvFiles();

/// The host's files, through POSIX calls.
class PosixShellEnvFiles : public ShellEnvFiles {
 public:
  std::optional<std::string> read(const std::string& path) override;
  bool replace(const std::string& path, std::string_view contents) override;
};

/// The host's files, through Win32 calls (Windows builds only).
class Win32ShellEnvFiles : public ShellEnvFiles {
 public:
  std::optional<std::string> read(const std::string& path) override;
  /// Keeps the old file's attributes; the rename replaces it and is written through to the disk.
  bool replace(const std::string& path, std::string_view contents) override;
};

}  // namespace ormiva
