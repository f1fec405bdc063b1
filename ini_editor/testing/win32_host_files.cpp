#include <windows.h>

#include <atomic>
#include <string_view>
#include <system_error>

#include "testing/host_files.h"

namespace ormiva::testing {
namespace {

/// `text` (UTF-8) as UTF-16.
std::wstring wide(std::string_view text) {
  // The first conversion call only measures, the second fills. As the length is passed explicitly,
  // no closing zero is counted, and empty text gives an empty result.
  const int size = static_cast<int>(text.size());
  std::wstring result(
      static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
      L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(),
                        static_cast<int>(result.size()));
  return result;
}

/// `argument` quoted for a Windows command line, so the C runtime's parser gives it back whole.
std::wstring quoted(const std::wstring& argument) {
  // An empty argument still needs its quotes, or it would vanish from the command line.
  // Backslashes alone need none, since they are special only before a quote.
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
  // TRUE makes the handle inheritable; without it the child could not use it.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

/// `text` with every CR LF turned to "\n".
std::string withNewlines(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped, so CR CR LF becomes CR LF and a lone CR stays.
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      result += text[i];
  }
  return result;
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
  // A counter and the process id make the name unique; create_directory refuses a taken one.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    path_ = base / ("ormiva_test_" + std::to_string(::GetCurrentProcessId()) + "_" +
                    std::to_string(counter++));
    // A false result means the name is taken, and the next number is tried; other errors throw
    // from here.
    if (std::filesystem::create_directory(path_))
      return;
  }
  throw std::filesystem::filesystem_error("create_directory", path_,
                                          std::make_error_code(std::errc::file_exists));
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& input,
                         const std::filesystem::path& directory, const std::string& outputFile,
                         int /*user*/) {
  const TemporaryDirectory streamFolder;
  const std::filesystem::path& streams = streamFolder.path();
  writeFile(streams / "in", input);
  const std::filesystem::path outPath =
      outputFile.empty() ? streams / "out" : std::filesystem::path(wide(outputFile));

  std::wstring commandLine = quoted(wide(program));
  for (const std::string& arg : args)
    commandLine += L" " + quoted(wide(arg));
  std::wstring block;
  for (const std::string& entry : environment)
    block += wide(entry) + L'\0';
  block += L'\0';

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
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, block.data(), directory.c_str(), &startup,
                       &process)) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code))
      result.exitCode = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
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

}  // namespace ormiva::testing
