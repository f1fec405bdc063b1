#pragma once
// The host's files and processes for tests: the one temporary directory and the one process
// runner (of the end-to-end tests).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace ormiva::testing {

/// How a child process ended and what it printed.
struct ProcessResult {
  int exitCode = -1;   ///< the exit status, or 128 + the signal that ended it
  std::string out;     ///< standard output (line ends as "\n")
  std::string rawOut;  ///< standard output byte for byte as written
  std::string err;     ///< standard error (line ends as "\n")
};

/// A fresh empty directory under the system's temporary directory, removed with all it holds.
class TemporaryDirectory {
 public:
  /// Creates the directory; throws std::filesystem::filesystem_error when that fails.
  TemporaryDirectory();
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// The path of `name` in the directory.
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// The whole content of file `path`; empty when it can't be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

/// Writes `content` to `path`, replacing it.
inline void writeFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

/// Runs `program` with `args` in `directory`, with only `environment` (NAME=value entries) plus
/// the sanitizer settings of this process, and `input` as its standard input. Standard output
/// goes to `outputFile` instead of being captured when one is named. With `user` set (this
/// process being root, POSIX only), the program runs as that user and group instead. On Windows
/// the captured standard output and standard error have their CR LF line ends turned to "\n", as
/// the fixtures hold them.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& input,
                         const std::filesystem::path& directory, const std::string& outputFile = {},
                         int user = -1);

/// True on a Windows host, where tests of POSIX-only facts (permission bits, symbolic links,
/// /dev/full, sh) are skipped.
bool windowsHost();

/// The owner and group of a file (POSIX hosts).
struct FileOwner {
  unsigned user = 0;
  unsigned group = 0;
};

/// True when this process runs as root (never on Windows).
bool runningAsRoot();

/// The owner and group of file `path` (zero on Windows, which has no such owners).
FileOwner ownerOf(const std::filesystem::path& path);

/// Gives file `path` to `owner`; false when that fails (always on Windows).
bool giveTo(const std::filesystem::path& path, FileOwner owner);

}  // namespace ormiva::testing
