/*
 * Gives tests a private temporary directory, a child process runner and file ownership calls on
 * POSIX. The runner passes input and output through files in a temporary directory of its own, so
 * the parent can simply wait for the child without draining pipes. It reads the results back
 * before that directory is removed on return.
 */
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "testing/host_files.h"

namespace ormiva::testing {

TemporaryDirectory::TemporaryDirectory() {
  // mkdtemp replaces the six X characters in this buffer, so `pattern` holds the real name only
  // after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "ormiva_test_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                            std::error_code(errno, std::generic_category()));
  path_ = pattern;
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& input,
                         const std::filesystem::path& directory, const std::string& outputFile,
                         int user) {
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
  // These pointers borrow from `env`, so it must be complete by now: another push_back could move
  // its strings.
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
  // The child leaves through _exit, which skips the parent's exit handlers and unflushed buffers.
  // Code 126 means the setup failed, 127 that execve did.
  if (child == 0) {
    int in = ::open(inPath.c_str(), O_RDONLY);
    // A named output file is not truncated, so old bytes beyond what the child writes remain.
    int out =
        ::open(outPath.c_str(), O_WRONLY | O_CREAT | (outputFile.empty() ? O_TRUNC : 0), 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The files are opened before the switch of user because mkdtemp's directory admits its owner
    // only. Groups go before setuid, which gives up the right to change them.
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
    // A child ended by signal 9 gives 137. If fork or waitpid fails, the code stays -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  if (outputFile.empty())
    result.out = result.rawOut = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

bool windowsHost() {
  return false;
}

bool runningAsRoot() {
  return ::geteuid() == 0;
}

FileOwner ownerOf(const std::filesystem::path& path) {
  struct stat info {};
  // stat follows symbolic links; when it fails, the result is user 0 and group 0.
  if (::stat(path.c_str(), &info) != 0)
    return {};
  return {info.st_uid, info.st_gid};
}

bool giveTo(const std::filesystem::path& path, FileOwner owner) {
  return ::chown(path.c_str(), owner.user, owner.group) == 0;
}

}  // namespace ormiva::testing
