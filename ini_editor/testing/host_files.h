#pragma once
// The host's files and processes for tests: the one temporary directory and the one process
// runner (of the end-to-end tests).
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace ormiva::testing {

/// How a child process ended and what it printed.
struct ProcessResult {
  int exitCode = -1;  ///< the exit status, or 128 + the signal that ended it
  std::string out;    ///< standard output
  std::string err;    ///< standard error
};

/// A fresh empty directory under the system's temporary directory, removed with all it holds.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ormiva_test_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                              std::error_code(errno, std::generic_category()));
    path_ = pattern;
  }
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
/// process being root), the program runs as that user and group instead.
inline ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& environment,
                                const std::string& input, const std::filesystem::path& directory,
                                const std::string& outputFile = {}, int user = -1) {
  const TemporaryDirectory streamFolder;
  const std::filesystem::path& streams = streamFolder.path();
  writeFile(streams / "in", input);

  std::vector<std::string> env = environment;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      env.push_back(std::string(name) + "=" + value);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : env)
    envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  const std::string inPath = (streams / "in").string();
  const std::string outPath = outputFile.empty() ? (streams / "out").string() : outputFile;
  const std::string errPath = (streams / "err").string();
  const std::string dir = directory.string();
  ProcessResult result;
  pid_t child = ::fork();
  if (child == 0) {
    int in = ::open(inPath.c_str(), O_RDONLY);
    int out =
        ::open(outPath.c_str(), O_WRONLY | O_CREAT | (outputFile.empty() ? O_TRUNC : 0), 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0 ||
        (user >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(user)) != 0 ||
                       ::setuid(static_cast<uid_t>(user)) != 0)) ||
        ::chdir(dir.c_str()) != 0) {
      ::_exit(126);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child) {
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  if (outputFile.empty())
    result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

}  // namespace ormiva::testing
