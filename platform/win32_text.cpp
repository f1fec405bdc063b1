#include "platform/win32_text.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "platform/utf8_text.h"

namespace platform {
namespace {

/// The longest full path the plain form takes (MAX_PATH less room for an 8.3 name, the limit of
/// a folder's path).
constexpr std::size_t kPlainPathLimit = MAX_PATH - 12;

/// Each Win32 error the programs tell apart, with the errno whose reason the messages print.
constexpr std::pair<DWORD, int> kWin32Errors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_DIRECTORY, ENOENT},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_CURRENT_DIRECTORY, EACCES},
    {ERROR_CANNOT_MAKE, EACCES},
};

}  // namespace

std::wstring convertToWide(std::string_view text, unsigned codePage, unsigned long flags) {
  if (text.empty() || text.size() > INT_MAX)
    return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  if (length > 0)
    ::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

std::wstring toWide(std::string_view text) {
  std::wstring wide = convertToWide(text, CP_UTF8, MB_ERR_INVALID_CHARS);
  return wide.empty() ? convertToWide(text, CP_ACP, 0) : wide;
}

std::wstring consoleText(std::string_view text) {
  std::wstring wide;
  for (const TextRun& run : textRuns(text)) {
    const std::wstring part =
        run.utf8 ? convertToWide(run.bytes, CP_UTF8, 0) : convertToWide(run.bytes, CP_ACP, 0);
    for (const wchar_t c : part) {
      if (c == L'\n')
        wide += L'\r';
      wide += c;
    }
  }
  return wide;
}

bool isConsole(unsigned long which) {
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

bool writeToConsole(unsigned long which, std::string_view text) {
  const HANDLE handle = ::GetStdHandle(which);
  const std::wstring wide = consoleText(text);
  // Old consoles take a limited amount at once.
  constexpr std::size_t kPiece = 8192;
  for (std::size_t at = 0; at < wide.size(); at += kPiece) {
    const auto count = static_cast<DWORD>(std::min(kPiece, wide.size() - at));
    DWORD written = 0;
    if (!::WriteConsoleW(handle, wide.data() + at, count, &written, nullptr))
      return failWithLastError();
  }
  return true;
}

std::string toUtf8(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX)
    return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(std::max(length, 0)), '\0');
  if (length > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::wstring fullPathOf(const std::wstring& path, std::size_t* fileStart) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0)
    return {};
  std::wstring full(needed, L'\0');
  wchar_t* filePart = nullptr;
  const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), &filePart);
  if (length == 0 || length >= needed)
    return {};
  full.resize(length);
  if (fileStart != nullptr)
    *fileStart = filePart != nullptr ? static_cast<std::size_t>(filePart - full.data()) : length;
  return full;
}

std::wstring win32Path(const std::string& name) {
  std::wstring wide = toWide(name);
  if (wide.empty() || wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\"))
    return wide;
  // A full path that can't be had (empty) is short: the name goes as it is.
  const std::wstring full = fullPathOf(wide);
  if (full.size() < kPlainPathLimit)
    return wide;
  // The "\\?\" form is taken as it stands: the full path has its "/" turned to "\" and its "."
  // and ".." parts resolved.
  if (full.starts_with(L"\\\\"))
    return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

int errnoOfWin32Error(unsigned long error) {
  for (const auto& [code, value] : kWin32Errors) {
    if (code == error)
      return value;
  }
  return EIO;
}

bool failWithLastError() {
  errno = errnoOfWin32Error(::GetLastError());
  return false;
}

}  // namespace platform
