/*
 * Runs the program under test as a Windows child process and collects its output, exit code and
 * run time; it also makes scratch folders. runTavlin joins the arguments into one quoted UTF-16
 * command line, starts the child with its standard output on a pipe, reads that pipe to its end
 * and only then waits for the exit. Around the start it changes the environment of the whole test
 * process, so other threads can see those values until they are put back. The functions about
 * users and owners give fixed answers here.
 */
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <utility>

#include "test_process.h"

namespace tavlin::test {

namespace {

/// `text` (UTF-8) as UTF-16.
std::wstring toWide(std::string_view text) {
  const int size = static_cast<int>(text.size());
  // This call only measures. The size is passed explicitly, so no closing null is counted; an
  // empty text gives length 0 and so an empty result.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
  return result;
}

/// `arg` as the C runtime's command-line parser reads it back: quoted when it holds a blank or a
/// quote, with the backslashes before a quote doubled.
std::wstring commandLineArgument(const std::wstring& arg) {
  // An empty argument must be quoted too, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
    return arg;
  }
  std::wstring quoted = L"\"";
  std::size_t pending = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++pending;
    } else {
      // Backslashes are held back until the next character is known, since they are special only
      // before a quote. One backslash and a quote become three backslashes and a quote.
      quoted.append(c == L'"' ? 2 * pending + 1 : pending, L'\\');
      quoted += c;
      pending = 0;
    }
  }
  quoted.append(2 * pending, L'\\');
  quoted += L'"';
  return quoted;
}

}  // namespace

ScratchDir::ScratchDir() {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    path_ = temp /
            ("tavlin-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(serial++));
    // False means the folder already exists, perhaps left by an earlier process with the same id;
    // the next serial is then tried.
    if (std::filesystem::create_directory(path_)) {
      return;
    }
  }
  throw std::runtime_error("no scratch folder could be created");
}

RunResult runTavlin(const std::filesystem::path& dir, const std::vector<std::string>& args,
                    std::size_t addressSpaceLimit, RunSetup setup) {
  if (setup.unprivileged || setup.consoleFull) {
    throw std::logic_error("a run as another user or on /dev/full needs a POSIX host");
  }
  // Both pipe ends start out inheritable; the read end is then excluded, so that the child gets
  // only the write end.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  std::wstring commandLine = commandLineArgument(toWide(TAVLIN_BINARY));
  for (const std::string& arg : args) {
    commandLine += L" " + commandLineArgument(toWide(arg));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  // A memory cap is a job object's process memory limit; the child starts suspended so it runs
  // no instruction outside the job.
  HANDLE job = nullptr;
  if (addressSpaceLimit != 0) {
    job = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
    limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    limit.ProcessMemoryLimit = addressSpaceLimit;
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limit, sizeof limit);
  }
  // The child takes this process's environment with the entries of `setup` on top: they are set
  // here for the start and put back afterwards.
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved;
  for (const std::string& entry : setup.environment) {
    const std::wstring wideEntry = toWide(entry);
    const std::size_t equals = wideEntry.find(L'=');
    const std::wstring name = wideEntry.substr(0, equals);
    std::optional<std::wstring> old;
    if (const wchar_t* value = ::_wgetenv(name.c_str())) {
      old = value;
    }
    saved.emplace_back(name, old);
    ::SetEnvironmentVariableW(name.c_str(), wideEntry.c_str() + equals + 1);
  }
  const auto start = std::chrono::steady_clock::now();
  PROCESS_INFORMATION process{};
  // CreateProcessW may modify the command line, hence the writable buffer. Without an application
  // name it takes the program from the first argument.
  const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED, nullptr, dir.c_str(), &startup, &process);
  for (const auto& [name, old] : saved) {
    ::SetEnvironmentVariableW(name.c_str(), old ? old->c_str() : nullptr);
  }
  ::CloseHandle(writeEnd);
  RunResult result;
  if (started) {
    if (job != nullptr) {
      ::AssignProcessToJobObject(job, process.hProcess);
    }
    ::ResumeThread(process.hThread);
    char buffer[65536];
    DWORD count = 0;
    // Reading must come before waiting, or a child that fills the pipe would block forever.
    // ReadFile fails once the last write end is closed, which is why this process closed its own
    // after the start.
    while (::ReadFile(readEnd, buffer, sizeof buffer, &count, nullptr) && count > 0) {
      result.rawOutput.append(buffer, count);
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) {
      result.exitCode = static_cast<int>(code);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(readEnd);
  if (job != nullptr) {
    ::CloseHandle(job);
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r", while rawOutput keeps
  // every byte.
  for (std::size_t i = 0; i < result.rawOutput.size(); ++i) {
    if (!(result.rawOutput[i] == '\r' && i + 1 < result.rawOutput.size() &&
          result.rawOutput[i + 1] == '\n')) {
      result.output += result.rawOutput[i];
    }
  }
  return result;
}

bool windowsHost() {
  return true;
}

bool runningAsRoot() {
  return false;
}

FileOwner ownerOf(const std::filesystem::path& /*path*/) {
  return {};
}

bool giveTo(const std::filesystem::path& /*path*/, FileOwner /*owner*/) {
  return false;
}

}  // namespace tavlin::test
