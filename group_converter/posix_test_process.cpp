/*
 * Runs the tavlin binary in a child process for tests and collects its output, exit code and run
 * time, with helpers for scratch folders and file owners. Setup between fork and exec changes the
 * child alone, where a failed folder change or drop of rights ends it with exit code 127.
 */
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "test_process.h"

namespace tavlin::test {

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavlin-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path_ = pattern;
}

RunResult runTavlin(const std::filesystem::path& dir, const std::vector<std::string>& args,
                    std::size_t addressSpaceLimit, RunSetup setup) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], setup.consoleFull ? STDERR_FILENO : STDOUT_FILENO);
    ::close(pipeFds[1]);
    // Writes to /dev/full fail with ENOSPC, so in this case the pipe carries standard error
    // instead.
    if (setup.consoleFull) {
      const int full = ::open("/dev/full", O_WRONLY);
      if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0) {
        ::_exit(127);
      }
    }
    if (::chdir(dir.c_str()) != 0) {
      ::_exit(127);
    }
    // putenv keeps the pointer itself, so the strings must live until execv; setup is this
    // process's own copy.
    for (std::string& entry : setup.environment) {
      ::putenv(entry.data());
    }
    // Groups go first, because after setuid the process no longer has the right to change them.
    if (setup.unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
         ::setuid(kUnprivilegedId) != 0)) {
      ::_exit(127);
    }
    if (addressSpaceLimit != 0) {
      const rlimit limit{addressSpaceLimit, addressSpaceLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<char*> argv;
    std::string binary = TAVLIN_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  RunResult result;
  char buffer[65536];
  ssize_t count = 0;
  // Reading to the end comes before waitpid, as a child with more output than the pipe holds would
  // otherwise block for ever. The end is seen only because the parent has closed its own write
  // end.
  while ((count = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(pipeFds[0]);
  result.rawOutput = result.output;
  int status = 0;
  ::waitpid(child, &status, 0);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A run killed by a signal has no exit code and gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
  if (::stat(path.c_str(), &info) != 0) {
    return {};
  }
  return {info.st_uid, info.st_gid};
}

bool giveTo(const std::filesystem::path& path, FileOwner owner) {
  return ::chown(path.c_str(), owner.user, owner.group) == 0;
}

}  // namespace tavlin::test
