#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cwchar>
#include <string_view>
#include <system_error>

#include "platform/testing/host_files.h"
#include "platform/win32_text.h"

namespace platform::testing {
namespace {

/// `argument` quoted for a Windows command line, so the C runtime's parser gives it back whole.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
    return argument;
  std::wstring result = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote itself escaped.
    result.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    result += c;
  }
  result.append(2 * backslashes, L'\\');
  return result + L"\"";
}

/// A handle the child inherits, on `path` opened as `disposition` says.
HANDLE inheritedFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

/// `text` with every CR LF turned to "\n".
std::string withNewlines(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      result += text[i];
  }
  return result;
}

/// The environment block of a child: `entries`, on top of this process's environment when
/// `inherit` says so.
std::wstring environmentBlock(const std::vector<std::string>& entries, bool inherit) {
  std::vector<std::wstring> block;
  for (const std::string& entry : entries)
    block.push_back(toWide(entry));
  if (inherit) {
    wchar_t* own = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0';
         entry += std::wcslen(entry) + 1) {
      const std::wstring_view text = entry;
      // Names ignore letter case on Windows; "=C:" entries have an empty name before their "=".
      const std::wstring_view name = text.substr(0, text.find(L'=', 1));
      const bool given = std::any_of(block.begin(), block.end(), [name](const std::wstring& b) {
        return b.size() > name.size() && b[name.size()] == L'=' &&
               ::CompareStringOrdinal(b.data(), static_cast<int>(name.size()), name.data(),
                                      static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
      });
      if (!given)
        block.emplace_back(text);
    }
    ::FreeEnvironmentStringsW(own);
  }
  std::wstring result;
  for (const std::wstring& entry : block)
    result += entry + L'\0';
  return result + L'\0';
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
  // A counter and the process id make the name unique; create_directory refuses a taken one.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    path_ = base / ("platform_test_" + std::to_string(::GetCurrentProcessId()) + "_" +
                    std::to_string(counter++));
    if (std::filesystem::create_directory(path_))
      return;
  }
  throw std::filesystem::filesystem_error("create_directory", path_,
                                          std::make_error_code(std::errc::file_exists));
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& directory, const ProcessSetup& setup) {
  const std::string& outputFile = setup.outputFile;
  const TemporaryDirectory streamFolder;
  const std::filesystem::path& streams = streamFolder.path();
  writeFile(streams / "in", setup.input);
  const std::filesystem::path outPath =
      outputFile.empty() ? streams / "out" : std::filesystem::path(toWide(outputFile));

  std::wstring commandLine = quoted(toWide(program));
  for (const std::string& arg : args)
    commandLine += L" " + quoted(toWide(arg));
  std::wstring block = environmentBlock(setup.environment, setup.inheritEnvironment);

  ProcessResult result;
  HANDLE in = inheritedFile(streams / "in", GENERIC_READ, OPEN_EXISTING);
  HANDLE out =
      inheritedFile(outPath, GENERIC_WRITE, outputFile.empty() ? CREATE_ALWAYS : OPEN_ALWAYS);
  HANDLE err = inheritedFile(streams / "err", GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  // A memory cap is a job object's process memory limit; the child starts suspended so it runs
  // no instruction outside the job.
  HANDLE job = nullptr;
  if (setup.addressSpaceLimit != 0) {
    job = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
    limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    limit.ProcessMemoryLimit = setup.addressSpaceLimit;
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limit, sizeof limit);
  }
  const auto start = std::chrono::steady_clock::now();
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, block.data(),
                       directory.c_str(), &startup, &process)) {
    if (job != nullptr)
      ::AssignProcessToJobObject(job, process.hProcess);
    ::ResumeThread(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code))
      result.exitCode = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (job != nullptr)
    ::CloseHandle(job);
  for (HANDLE handle : {in, out, err}) {
    if (handle != INVALID_HANDLE_VALUE)
      ::CloseHandle(handle);
  }
  if (outputFile.empty()) {
    result.rawOut = readFile(outPath);
    result.out = withNewlines(result.rawOut);
  }
  result.err = withNewlines(readFile(streams / "err"));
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

}  // namespace platform::testing
