#pragma once
// The host's files and processes for tests: the one temporary directory, the one process runner
// (of the end-to-end tests) and the owners of files.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace platform::testing {

/// How a child process ended and what it printed.
struct ProcessResult {
  int exitCode = -1;   ///< the exit status, or 128 + the signal that ended it
  std::string out;     ///< standard output (line ends as "\n")
  std::string rawOut;  ///< standard output byte for byte as written
  std::string err;     ///< standard error (line ends as "\n")
  double seconds = 0;  ///< wall-clock time of the run
};

/// How a child process is started besides its program, arguments and folder.
struct ProcessSetup {
  std::vector<std::string> environment;  ///< NAME=value entries
  /// The entries of `environment` set on top of this process's environment; else the child has
  /// only them and the sanitizer settings of this process.
  bool inheritEnvironment = false;
  std::string input;       ///< standard input
  std::string outputFile;  ///< standard output goes to this file (say /dev/full), not captured
  /// This process being root (POSIX only): the user and group to run as; the program runs as a
  /// copy in a folder that user may enter.
  int user = -1;
  std::size_t addressSpaceLimit = 0;  ///< non-zero: the most memory the child may take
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

/// Runs `program` with `args` in `directory`, as `setup` says. On Windows the captured standard
/// output and standard error have their CR LF line ends turned to "\n", as the fixtures hold them.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& directory, const ProcessSetup& setup);

/// runProcess with only `environment`, `input` as standard input, standard output to `outputFile`
/// when one is named, as `user` when set.
inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& environment,
                                const std::string& input, const std::filesystem::path& directory,
                                const std::string& outputFile = {}, int user = -1) {
  return runProcess(program, args, directory,
                    ProcessSetup{environment, false, input, outputFile, user, 0});
}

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

}  // namespace platform::testing
