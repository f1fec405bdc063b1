#include "win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <utility>

namespace tavlin {

namespace {

/// The errno that the messages print for Win32 error `error` (its reason, through strerror).
int errnoOf(DWORD error) {
  static constexpr std::array<std::pair<DWORD, int>, 12> kErrors{{
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_INVALID_NAME, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_SHARING_VIOLATION, EACCES},
      {ERROR_LOCK_VIOLATION, EACCES},
      {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
  }};
  const auto found = std::ranges::find(kErrors, error, &std::pair<DWORD, int>::first);
  return found == kErrors.end() ? EIO : found->second;
}

/// UTF-8 `name` as UTF-16 (bytes that are no UTF-8 taken as the ANSI code page), in the "\\?\"
/// form when its full path is too long for the plain form.
std::wstring widePath(const std::string& name) {
  if (name.empty() || name.size() > INT_MAX) {
    return {};
  }
  const int size = static_cast<int>(name.size());
  UINT codePage = CP_UTF8;
  DWORD flags = MB_ERR_INVALID_CHARS;
  int length = ::MultiByteToWideChar(codePage, flags, name.data(), size, nullptr, 0);
  if (length <= 0) {
    codePage = CP_ACP;
    flags = 0;
    length = ::MultiByteToWideChar(codePage, flags, name.data(), size, nullptr, 0);
  }
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  ::MultiByteToWideChar(codePage, flags, name.data(), size, wide.data(), length);
  if (wide.starts_with(LR"(\\?\)") || wide.starts_with(LR"(\\.\)")) {
    return wide;
  }
  std::wstring full(::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD fullLength =
      ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // Past MAX_PATH less an 8.3 name (a folder's limit) only the "\\?\" form, which takes the full
  // path as it stands ("." and ".." resolved, "\" only), reaches the file.
  if (fullLength == 0 || fullLength >= full.size() || fullLength < MAX_PATH - 12) {
    return wide;
  }
  full.resize(fullLength);
  return full.starts_with(LR"(\\)") ? LR"(\\?\UNC\)" + full.substr(2) : LR"(\\?\)" + full;
}

/// A file handle, read and written in binary: no byte is translated or taken as the end.
class Win32File : public File {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override {
    if (handle_ != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle_);
    }
  }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  FileIo read(std::span<char> buffer) override {
    DWORD count = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), INT_MAX));
    if (!::ReadFile(handle_, buffer.data(), size, &count, nullptr)) {
      return FileIo{0, errnoOf(::GetLastError())};
    }
    return FileIo{count, 0};
  }

  FileIo write(std::span<const char> bytes) override {
    DWORD count = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), INT_MAX));
    if (!::WriteFile(handle_, bytes.data(), size, &count, nullptr)) {
      return FileIo{0, errnoOf(::GetLastError())};
    }
    return FileIo{count, 0};
  }

  int close() override {
    const BOOL closed = ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed ? 0 : errnoOf(::GetLastError());
  }

 private:
  HANDLE handle_;  ///< INVALID_HANDLE_VALUE once closed
};

/// A name ending in "\" or "/" names a folder only, whatever the file system makes of it.
bool endsInSeparator(const std::string& name) {
  return !name.empty() && (name.back() == '\\' || name.back() == '/');
}

std::unique_ptr<File> openFile(const std::string& name, DWORD access, DWORD share,
                               DWORD disposition) {
  HANDLE handle = ::CreateFileW(widePath(name).c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle == INVALID_HANDLE_VALUE ? nullptr : std::make_unique<Win32File>(handle);
}

}  // namespace

std::unique_ptr<File> Win32FileSystem::openForReading(const std::string& name) {
  // A folder is no file to read, as DOS would not open it either.
  if (endsInSeparator(name) || isFolder(name)) {
    return nullptr;
  }
  return openFile(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
}

std::unique_ptr<File> Win32FileSystem::createForWriting(const std::string& name) {
  if (endsInSeparator(name) || isFolder(name)) {
    return nullptr;
  }
  return openFile(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
}

bool Win32FileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_COPY_ALLOWED a rename to another volume fails too, so it never copies.
  return !endsInSeparator(from) &&
         ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), 0) != 0;
}

bool Win32FileSystem::isFolder(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesW(widePath(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string utf8FromWide(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(std::max(length, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace tavlin
