/*
 * Runs child processes, makes temporary directories and reads or changes file ownership through
 * POSIX calls. A run prepares its input file, environment and argument arrays in the parent, then
 * forks. The child puts files on its standard streams and executes the program, while the parent
 * waits and reads those files back. Files instead of pipes mean a child with much output can't
 * block on a parent that is only waiting.
 */
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/testing/host_files.h"

namespace platform::testing {

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "platform_test_XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards. It creates the
  // directory with mode 0700.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                            std::error_code(errno, std::generic_category()));
  path_ = pattern;
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& directory, const ProcessSetup& setup) {
  const std::string& outputFile = setup.outputFile;
  const int user = setup.user;
  const TemporaryDirectory streamFolder;
  const std::filesystem::path& streams = streamFolder.path();
  writeFile(streams / "in", setup.input);

  std::vector<std::string> env;
  if (setup.inheritEnvironment) {
    // This process's entries, less those that `setup` gives anew.
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text = *entry;
      const std::string_view name = text.substr(0, text.find('='));
      if (std::none_of(setup.environment.begin(), setup.environment.end(),
                       [name](const std::string& given) {
                         // The length and "=" checks make the whole name match: a given "PATHS=x"
                         // starts with "PATH" but doesn't displace this process's PATH entry.
                         return given.starts_with(name) && given.size() > name.size() &&
                                given[name.size()] == '=';
                       }))
        env.emplace_back(text);
    }
  } else {
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name))
        env.push_back(std::string(name) + "=" + value);
    }
  }
  env.insert(env.end(), setup.environment.begin(), setup.environment.end());
  // Another user may not reach the program where it was built (a checkout under a home folder
  // of mode 0700): that user runs a copy in a folder anyone may enter.
  std::optional<TemporaryDirectory> reachableFolder;
  std::string executable = program;
  if (user >= 0) {
    reachableFolder.emplace();
    const std::filesystem::path copy =
        reachableFolder->path() / std::filesystem::path(program).filename();
    std::filesystem::copy_file(program, copy);
    // The folder starts out closed to other users, so both it and the copy need 0755 before the
    // child gives up root.
    std::filesystem::permissions(reachableFolder->path(), std::filesystem::perms(0755));
    std::filesystem::permissions(copy, std::filesystem::perms(0755));
    executable = copy.string();
  }
  // argv[0] stays the name the caller gave, even when the copy is what runs. The pointers reach
  // into `program`, `args` and `env`, which must stay unchanged until execve.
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
  const auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    int in = ::open(inPath.c_str(), O_RDONLY);
    // A file named by the caller is opened without O_TRUNC, so what it holds past the new output
    // stays.
    int out =
        ::open(outPath.c_str(), O_WRONLY | O_CREAT | (outputFile.empty() ? O_TRUNC : 0), 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The order matters: the streams are opened while still root, since the other user can't enter
    // their folder. Groups are dropped before the user id, because setgroups and setgid need the
    // rights that setuid gives away. chdir comes last, so `directory` must be open to that user.
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0 ||
        (user >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(user)) != 0 ||
                       ::setuid(static_cast<uid_t>(user)) != 0)) ||
        ::chdir(dir.c_str()) != 0) {
      ::_exit(126);
    }
    // Set just before execve, which keeps resource limits, so the cap holds for the program from
    // its start.
    if (setup.addressSpaceLimit != 0) {
      const rlimit limit{setup.addressSpaceLimit, setup.addressSpaceLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execve(executable.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child) {
    // A child ended by SIGKILL (9) gives 137. Setup that failed gives 126 and a failed execve 127,
    // just as if the program had exited so; a failed fork leaves -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
  if (::stat(path.c_str(), &info) != 0)
    return {};
  return {info.st_uid, info.st_gid};
}

bool giveTo(const std::filesystem::path& path, FileOwner owner) {
  return ::chown(path.c_str(), owner.user, owner.group) == 0;
}

}  // namespace platform::testing
