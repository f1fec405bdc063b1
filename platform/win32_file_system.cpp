#include "platform/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/host_files.h"
#include "platform/win32_text.h"
#include "platform/write_fully.h"

namespace platform {
namespace {

/// Bytes one ReadFile or WriteFile call moves at most.
constexpr std::size_t kMaxTransfer = 1u << 30;

/// A file handle, read or written in binary: no byte is translated or taken as the end.
class Win32File : public ReadableFile, public WritableFile {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override {
    if (handle_ != INVALID_HANDLE_VALUE)
      ::CloseHandle(handle_);
  }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  long read(char* buffer, std::size_t size) override {
    DWORD count = 0;
    if (!::ReadFile(handle_, buffer, static_cast<DWORD>(std::min(size, kMaxTransfer)), &count,
                    nullptr)) {
      failWithLastError();
      return -1;
    }
    return static_cast<long>(count);
  }
  bool write(const char* data, std::size_t size) override {
    return writeFully(
        [this](const char* bytes, std::size_t count) -> long {
          DWORD written = 0;
          if (!::WriteFile(handle_, bytes, static_cast<DWORD>(std::min(count, kMaxTransfer)),
                           &written, nullptr)) {
            failWithLastError();
            return -1;
          }
          return static_cast<long>(written);
        },
        data, size);
  }
  bool sync() override { return ::FlushFileBuffers(handle_) || failWithLastError(); }
  bool close() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) || failWithLastError();
  }

 protected:
  HANDLE handle_;  ///< INVALID_HANDLE_VALUE once closed
};

/// Standard output, whose lines end with the host's CR LF: each "\n" goes out as "\r\n", every
/// other byte as it is (the texts are 8-bit, as on DOS); a console is given consoleText. The
/// handle is the process's own, so it is left open.
class ConsoleFile : public Win32File {
 public:
  ConsoleFile() : Win32File(::GetStdHandle(STD_OUTPUT_HANDLE)) {}
  ~ConsoleFile() override { handle_ = INVALID_HANDLE_VALUE; }
  ConsoleFile(const ConsoleFile&) = delete;
  ConsoleFile& operator=(const ConsoleFile&) = delete;

  /// Writes `data` with its line ends as "\r\n", in as few calls as the pipe or console takes
  /// (every call is a round trip to the system).
  bool write(const char* data, std::size_t size) override {
    if (isConsole(STD_OUTPUT_HANDLE))
      return writeToConsole(STD_OUTPUT_HANDLE, std::string_view(data, size));
    std::string translated;
    translated.reserve(size + size / 16);
    for (const char c : std::string_view(data, size)) {
      if (c == '\n')
        translated += '\r';
      translated += c;
    }
    return Win32File::write(translated.data(), translated.size());
  }
  /// A console or pipe has no disk to flush to.
  bool sync() override { return true; }
  bool close() override {
    handle_ = INVALID_HANDLE_VALUE;
    return true;
  }
};

/// Opens `name` with `access`, sharing `share`, as `disposition` says.
HANDLE openHandle(const std::string& name, DWORD access, DWORD share, DWORD disposition) {
  return ::CreateFileW(win32Path(name).c_str(), access, share, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

/// The file for `handle`, or null (errno set) when the open failed.
std::unique_ptr<Win32File> openedFile(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    failWithLastError();
    return nullptr;
  }
  return std::make_unique<Win32File>(handle);
}

/// The attributes of `name`, or INVALID_FILE_ATTRIBUTES (the reason in GetLastError).
DWORD attributesOf(const std::string& name) {
  return ::GetFileAttributesW(win32Path(name).c_str());
}

/// True when `attributes` (from attributesOf) are those of a name that is there and has `flag`:
/// INVALID_FILE_ATTRIBUTES has every bit set, so it is no name with any.
bool hasAttribute(DWORD attributes, DWORD flag) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & flag) != 0;
}

/// After `to` was made a second name of file `from`: true, unless the file is read-only. Windows
/// would neither remove that second name again nor rename another file over the first, so it
/// goes at once (the attribute cleared for the moment) and the file counts as one without hard
/// links (EPERM): it is moved to its backup name instead.
bool keptUnlessReadOnly(const std::string& from, const std::string& to) {
  const DWORD attributes = attributesOf(to);
  if (!hasAttribute(attributes, FILE_ATTRIBUTE_READONLY))
    return true;
  const std::wstring second = win32Path(to);
  ::SetFileAttributesW(second.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  const bool removed = ::DeleteFileW(second.c_str()) || failWithLastError();
  ::SetFileAttributesW(win32Path(from).c_str(), attributes);
  if (removed)
    errno = EPERM;
  return false;
}

/// A name ending in "\" or "/" names a folder only, whatever the file system makes of it.
bool endsInSeparator(const std::string& name) {
  return !name.empty() && (name.back() == '\\' || name.back() == '/');
}

/// True, with errno set, when `name` is a folder's name and so is not opened as a file: it names
/// a folder, or ends in "\" or "/" as only a folder's name does. ENOENT when nothing is there,
/// `taken` when something is.
bool refusedAsFolder(const std::string& name, int taken) {
  const DWORD attributes = attributesOf(name);
  if (!endsInSeparator(name) && !hasAttribute(attributes, FILE_ATTRIBUTE_DIRECTORY))
    return false;
  errno = attributes == INVALID_FILE_ATTRIBUTES ? ENOENT : taken;
  return true;
}

/// True when `name`, which exists and is no folder, is a file on a disk (not a device such as
/// CON or NUL, or a pipe).
bool onDisk(const std::string& name) {
  HANDLE handle = ::CreateFileW(win32Path(name).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return true;  // the next operation on it says what is wrong
  const DWORD type = ::GetFileType(handle);
  ::CloseHandle(handle);
  return type == FILE_TYPE_DISK;
}

/// The kind of an existing name with `attributes`.
FileKind kindOfExisting(const std::string& name, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return FileKind::Folder;
  return onDisk(name) ? FileKind::Regular : FileKind::Other;
}

/// A folder's lock: a named mutex whose name is made from the folder's full path in upper case, so
/// every spelling of the folder (letter case, "." and "..") is one lock. Windows gives up a
/// mutex whose holder ended (WAIT_ABANDONED), and that counts as taken: the process is gone. A
/// mutex is its thread's again when taken twice, which the lock set never asks of it.
class Win32FolderLock : public FolderLock {
 public:
  Win32FolderLock(HANDLE mutex, std::string key) : mutex_(mutex), key_(std::move(key)) {}
  ~Win32FolderLock() override {
    if (taken_)
      ::ReleaseMutex(mutex_);
    ::CloseHandle(mutex_);
  }
  Win32FolderLock(const Win32FolderLock&) = delete;
  Win32FolderLock& operator=(const Win32FolderLock&) = delete;
  const std::string& key() const override { return key_; }
  bool tryTake() override {
    const DWORD result = ::WaitForSingleObject(mutex_, 0);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
      taken_ = true;
      return true;
    }
    if (result == WAIT_TIMEOUT) {
      errno = EWOULDBLOCK;
      return false;
    }
    return failWithLastError();
  }

 private:
  HANDLE mutex_;
  std::string key_;
  bool taken_ = false;
};

/// The full path of the folder that holds `name`, upper case; empty (errno set) when it can't
/// be had.
std::wstring fullFolderPath(const std::string& name) {
  std::size_t fileStart = 0;
  std::wstring full = fullPathOf(win32Path(name), &fileStart);
  if (full.empty()) {
    failWithLastError();
    return {};
  }
  full.resize(fileStart);
  while (full.size() > 1 && (full.back() == L'\\' || full.back() == L'/'))
    full.pop_back();
  ::CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  return full;
}

/// FNV-1a over the UTF-16 units of `text`: a short name for a long path.
std::uint64_t hashOf(std::wstring_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t unit : text) {
    hash ^= static_cast<std::uint16_t>(unit);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::unique_ptr<FileSystem> makeHostFileSystem() {
  return std::make_unique<Win32FileSystem>();
}

std::unique_ptr<WritableFile> openStandardOutput() {
  return std::make_unique<ConsoleFile>();
}

std::unique_ptr<ReadableFile> Win32FileSystem::openRead(const std::string& name) {
  if (refusedAsFolder(name, EISDIR))
    return nullptr;
  return openedFile(
      openHandle(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
}

std::unique_ptr<WritableFile> Win32FileSystem::create(const std::string& name) {
  if (refusedAsFolder(name, EISDIR))
    return nullptr;
  return openedFile(openHandle(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
}

std::unique_ptr<WritableFile> Win32FileSystem::createNew(const std::string& name) {
  if (refusedAsFolder(name, EEXIST))
    return nullptr;
  // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken (EEXIST).
  return openedFile(openHandle(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW));
}

bool Win32FileSystem::canOpenReadWrite(const std::string& name) {
  if (name.empty()) {
    errno = ENOENT;
    return false;
  }
  if (refusedAsFolder(name, EISDIR))
    return false;
  return openedFile(openHandle(name, GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING)) != nullptr;
}

bool Win32FileSystem::remove(const std::string& name) {
  return ::DeleteFileW(win32Path(name).c_str()) || failWithLastError();
}

bool Win32FileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing target is refused; without
  // MOVEFILE_COPY_ALLOWED so is another volume, so the rename never copies.
  return ::MoveFileExW(win32Path(from).c_str(), win32Path(to).c_str(), 0) || failWithLastError();
}

bool Win32FileSystem::renameReplacing(const std::string& from, const std::string& to) {
  // A read-only file is not replaced: Windows refuses the rename over it (Wine would not).
  if (hasAttribute(attributesOf(to), FILE_ATTRIBUTE_READONLY)) {
    errno = EACCES;
    return false;
  }
  return ::MoveFileExW(win32Path(from).c_str(), win32Path(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
         failWithLastError();
}

bool Win32FileSystem::link(const std::string& from, const std::string& to) {
  // A file that another program holds open without letting it be deleted can't be replaced
  // either, and its second name couldn't be removed again: refused before there is one.
  HANDLE probe = ::CreateFileW(win32Path(from).c_str(), DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (probe == INVALID_HANDLE_VALUE)
    return failWithLastError();
  ::CloseHandle(probe);
  if (::CreateHardLinkW(win32Path(to).c_str(), win32Path(from).c_str(), nullptr))
    return keptUnlessReadOnly(from, to);
  const DWORD error = ::GetLastError();
  // FAT and some shares have no hard links.
  if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) {
    errno = ENOTSUP;
    return false;
  }
  return failWithLastError();
}

std::unique_ptr<FolderLock> Win32FileSystem::folderLock(const std::string& name) {
  const std::wstring folder = fullFolderPath(name);
  if (folder.empty())
    return nullptr;
  char key[32];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hashOf(folder)));
  // Local: the programs' files are changed by the runs of one session.
  const std::wstring mutexName = L"Local\\folder-lock-" + toWide(key);
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, mutexName.c_str());
  if (mutex == nullptr) {
    failWithLastError();
    return nullptr;
  }
  return std::make_unique<Win32FolderLock>(mutex, key);
}

bool Win32FileSystem::exists(const std::string& name) {
  return attributesOf(name) != INVALID_FILE_ATTRIBUTES;
}

FileKind Win32FileSystem::kindOf(const std::string& name) {
  const DWORD attributes = attributesOf(name);
  return attributes == INVALID_FILE_ATTRIBUTES ? FileKind::Missing
                                               : kindOfExisting(name, attributes);
}

std::optional<std::vector<std::string>> Win32FileSystem::listFolder(const std::string& folder) {
  std::string pattern = folder;
  if (!pattern.empty() && !endsInSeparator(pattern) && pattern.back() != ':')
    pattern += '\\';
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(win32Path(pattern + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    failWithLastError();  // ENOENT for a missing folder: the callers tell it from a failure
    return std::nullopt;
  }
  std::vector<std::string> names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..")
      names.push_back(toUtf8(name));
  } while (::FindNextFileW(search, &found));
  // A listing cut short could miss the one match and make a name look new.
  const DWORD stop = ::GetLastError();
  ::FindClose(search);
  if (stop != ERROR_NO_MORE_FILES) {
    errno = errnoOfWin32Error(stop);
    return std::nullopt;
  }
  return names;
}

FileTarget Win32FileSystem::lookUp(const std::string& name) {
  FileTarget target{name};
  if (endsInSeparator(name)) {
    target.kind = FileKind::Folder;
    return target;
  }
  const DWORD attributes = attributesOf(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int error = errnoOfWin32Error(::GetLastError());
    // A name whose folder is missing is simply not there.
    if (error != ENOENT)
      target.error = error;
  } else {
    target.kind = kindOfExisting(name, attributes);
  }
  return target;
}

bool Win32FileSystem::copyAttributes(const std::string& from, const std::string& to) {
  const DWORD attributes = attributesOf(from);
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return failWithLastError();
  // Windows has no permission bits or owners of the POSIX kind: what a file keeps are its hidden,
  // system and archive attributes. Read-only is not carried over: the new file is still being
  // written, and a read-only one could not be removed when the run fails.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  const DWORD kept = attributes & kKept;
  return ::SetFileAttributesW(win32Path(to).c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL) ||
         failWithLastError();
}

bool Win32FileSystem::syncFolder(const std::string& /*name*/) {
  // Windows has no flush of a folder's entries short of flushing the whole volume, which needs
  // administrator rights; NTFS journals its renames, so none is left half done. A new file's own
  // bytes are flushed (sync) before it is renamed.
  return true;
}

std::string_view Win32FileSystem::currentFolder() const {
  return ".\\";
}

}  // namespace platform
