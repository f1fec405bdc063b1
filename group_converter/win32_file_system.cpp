#include "win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tavlin {

namespace {

/// The errno that the messages print for Win32 error `error` (its reason, through strerror).
int errnoOf(DWORD error) {
  static constexpr std::array<std::pair<DWORD, int>, 19> kErrors{{
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_INVALID_NAME, ENOENT},
      {ERROR_INVALID_DRIVE, ENOENT},
      {ERROR_BAD_NETPATH, ENOENT},
      {ERROR_BAD_PATHNAME, ENOENT},
      {ERROR_DIRECTORY, ENOENT},
      {ERROR_NOT_SAME_DEVICE, EXDEV},
      {ERROR_WRITE_PROTECT, EROFS},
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

/// Sets errno to the errno of the calling thread's last Win32 error; false, for a failing return.
bool failWithLastError() {
  errno = errnoOf(::GetLastError());
  return false;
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

  int sync() override { return ::FlushFileBuffers(handle_) ? 0 : errnoOf(::GetLastError()); }

  int close() override {
    const BOOL closed = ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed ? 0 : errnoOf(::GetLastError());
  }

 protected:
  HANDLE handle_;  ///< INVALID_HANDLE_VALUE once closed
};

/// Standard output, whose lines end with the host's CR LF: each "\n" goes out as "\r\n", every
/// other byte as it is (the texts are 8-bit, as on DOS). The handle is the process's own, so it is
/// left open.
class ConsoleFile : public Win32File {
 public:
  ConsoleFile() : Win32File(::GetStdHandle(STD_OUTPUT_HANDLE)) {}
  ~ConsoleFile() override { handle_ = INVALID_HANDLE_VALUE; }
  ConsoleFile(const ConsoleFile&) = delete;
  ConsoleFile& operator=(const ConsoleFile&) = delete;

  /// Writes all of `bytes` with their line ends as "\r\n", in as few calls as the pipe or console
  /// takes (every call is a round trip to the system).
  FileIo write(std::span<const char> bytes) override {
    std::string translated;
    translated.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes) {
      if (c == '\n') {
        translated += '\r';
      }
      translated += c;
    }
    std::span<const char> rest(translated);
    while (!rest.empty()) {
      const FileIo written = Win32File::write(rest);
      if (written.error != 0 || written.count == 0) {
        return written;
      }
      rest = rest.subspan(written.count);
    }
    return FileIo{bytes.size(), 0};
  }

  int sync() override {
    // A console or pipe has no disk to flush to.
    return 0;
  }

  int close() override {
    handle_ = INVALID_HANDLE_VALUE;
    return 0;
  }
};

/// A name ending in "\" or "/" names a folder only, whatever the file system makes of it.
bool endsInSeparator(const std::string& name) {
  return !name.empty() && (name.back() == '\\' || name.back() == '/');
}

/// The attributes of `name`, or INVALID_FILE_ATTRIBUTES (the reason in GetLastError).
DWORD attributesOf(const std::string& name) {
  return ::GetFileAttributesW(widePath(name).c_str());
}

std::unique_ptr<File> openFile(const std::string& name, DWORD access, DWORD share,
                               DWORD disposition) {
  HANDLE handle = ::CreateFileW(widePath(name).c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    failWithLastError();
    return nullptr;
  }
  return std::make_unique<Win32File>(handle);
}

/// True when `name`, which exists and is no folder, is a file on a disk (not a device such as
/// CON or NUL, or a pipe).
bool onDisk(const std::string& name) {
  HANDLE handle = ::CreateFileW(widePath(name).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return true;  // the next operation on it says what is wrong
  }
  const DWORD type = ::GetFileType(handle);
  ::CloseHandle(handle);
  return type == FILE_TYPE_DISK;
}

/// True when `name` is a read-only file, which Windows does not let a rename replace.
bool readOnly(const std::string& name) {
  const DWORD attributes = attributesOf(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

std::unique_ptr<File> Win32FileSystem::openForReading(const std::string& name) {
  // A folder is no file to read, as DOS would not open it either.
  if (endsInSeparator(name) || isFolder(name)) {
    errno = EISDIR;
    return nullptr;
  }
  return openFile(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
}

std::unique_ptr<File> Win32FileSystem::createForWriting(const std::string& name) {
  if (endsInSeparator(name) || isFolder(name)) {
    errno = EISDIR;
    return nullptr;
  }
  return openFile(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
}

bool Win32FileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  if (endsInSeparator(from)) {
    errno = EISDIR;
    return false;
  }
  // Without MOVEFILE_REPLACE_EXISTING an existing target is refused (ERROR_ALREADY_EXISTS or
  // ERROR_FILE_EXISTS: EEXIST); without MOVEFILE_COPY_ALLOWED so is another volume, so the
  // rename never copies.
  return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), 0) != 0 || failWithLastError();
}

bool Win32FileSystem::isFolder(const std::string& name) {
  const DWORD attributes = attributesOf(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FileSystem::exists(const std::string& name) {
  return attributesOf(name) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::vector<std::string>> Win32FileSystem::listFolder(const std::string& folder) {
  const bool separated = folder.empty() || endsInSeparator(folder) || folder.back() == ':';
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(widePath(folder + (separated ? "*" : "\\*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") {
      names.push_back(utf8FromWide(name));
    }
  } while (::FindNextFileW(search, &found));
  // A listing cut short might lack the one match, and a new file would be made beside it.
  const bool whole = ::GetLastError() == ERROR_NO_MORE_FILES;
  ::FindClose(search);
  return whole ? std::optional(std::move(names)) : std::nullopt;
}

FileTarget Win32FileSystem::lookUp(const std::string& name) {
  // The Win32 calls follow links themselves, and a rename renames the link (few Windows users
  // have any): the name is the target.
  FileTarget target{name};
  if (endsInSeparator(name)) {
    target.kind = FileKind::Folder;
    return target;
  }
  const DWORD attributes = attributesOf(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int error = errnoOf(::GetLastError());
    // A name whose folder is missing is simply not there.
    if (error != ENOENT) {
      target.error = error;
    }
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    target.kind = FileKind::Folder;
  } else {
    target.kind = onDisk(name) ? FileKind::Regular : FileKind::Other;
  }
  return target;
}

NewFile Win32FileSystem::createTemporary(const std::string& beside) {
  // `beside` + "." + six letters that no other file has: CREATE_NEW refuses a name that is taken.
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uint64_t seed = (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
                       ::GetTickCount64() ^ reinterpret_cast<std::uintptr_t>(&beside);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = beside + ".";
    for (int i = 0; i < 6; ++i) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      name += kLetters[(seed >> 33) % kLetters.size()];
    }
    std::unique_ptr<File> file = openFile(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
    if (file != nullptr) {
      return {std::move(file), name};
    }
    if (errno != EEXIST) {
      return {};
    }
  }
  return {};
}

bool Win32FileSystem::copyAttributes(const std::string& from, const std::string& to) {
  const DWORD attributes = attributesOf(from);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return failWithLastError();
  }
  // Windows has no permission bits or owners of the POSIX kind: what a file keeps are its hidden,
  // system and archive attributes. Read-only is not carried over: a new file is writable, as one
  // that DOS creates is, and the read-only old file stays as it was under its backup name.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  const DWORD kept = attributes & kKept;
  return ::SetFileAttributesW(widePath(to).c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL) !=
             0 ||
         failWithLastError();
}

bool Win32FileSystem::replace(const std::string& from, const std::string& to) {
  // Windows refuses to replace a read-only file; Wine would not, so it is checked here.
  if (readOnly(to)) {
    errno = EACCES;
    return false;
  }
  return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
         failWithLastError();
}

bool Win32FileSystem::remove(const std::string& name) {
  return ::DeleteFileW(widePath(name).c_str()) != 0 || failWithLastError();
}

bool Win32FileSystem::syncFolder(const std::string& /*name*/) {
  // Windows has no flush of a folder's entries short of flushing the whole volume, which needs
  // administrator rights; NTFS journals its renames, so none is left half done.
  return true;
}

std::unique_ptr<File> openStandardOutput() {
  return std::make_unique<ConsoleFile>();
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
