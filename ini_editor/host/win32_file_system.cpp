#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "host/host_platform.h"
#include "host/win32_names.h"

namespace ormiva {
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
    while (size > 0) {
      DWORD count = 0;
      if (!::WriteFile(handle_, data, static_cast<DWORD>(std::min(size, kMaxTransfer)), &count,
                       nullptr)) {
        return failWithLastError();
      }
      data += count;
      size -= count;
    }
    return true;
  }
  bool close() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) || failWithLastError();
  }

 private:
  HANDLE handle_;
};

/// Opens `name` with `access`, sharing `share`, as `disposition` says.
HANDLE openHandle(const std::string& name, DWORD access, DWORD share, DWORD disposition) {
  return ::CreateFileW(win32Path(name).c_str(), access, share, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

/// The attributes of `name`, or INVALID_FILE_ATTRIBUTES.
DWORD attributesOf(const std::string& name) {
  return ::GetFileAttributesW(win32Path(name).c_str());
}

/// True when `name` names a folder, or ends in "\" or "/" as only a folder's name does: such a
/// name is never opened as a file, whatever the file system makes of the separator.
bool folderName(const std::string& name) {
  if (!name.empty() && (name.back() == '\\' || name.back() == '/'))
    return true;
  const DWORD attributes = attributesOf(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::unique_ptr<ReadableFile> Win32FileSystem::openRead(const std::string& name) {
  if (folderName(name)) {
    errno = attributesOf(name) == INVALID_FILE_ATTRIBUTES ? ENOENT : EISDIR;
    return nullptr;
  }
  HANDLE handle = openHandle(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) {
    failWithLastError();
    return nullptr;
  }
  return std::make_unique<Win32File>(handle);
}

std::unique_ptr<WritableFile> Win32FileSystem::create(const std::string& name) {
  if (folderName(name)) {
    errno = attributesOf(name) == INVALID_FILE_ATTRIBUTES ? ENOENT : EISDIR;
    return nullptr;
  }
  HANDLE handle = openHandle(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
  if (handle == INVALID_HANDLE_VALUE) {
    failWithLastError();
    return nullptr;
  }
  return std::make_unique<Win32File>(handle);
}

bool Win32FileSystem::canOpenReadWrite(const std::string& name) {
  if (name.empty() || folderName(name))
    return false;
  HANDLE handle = openHandle(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE)
    return failWithLastError();
  ::CloseHandle(handle);
  return true;
}

bool Win32FileSystem::remove(const std::string& name) {
  // A read-only file is not deleted, as on DOS.
  return ::DeleteFileW(win32Path(name).c_str()) || failWithLastError();
}

bool Win32FileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing target is refused; without
  // MOVEFILE_COPY_ALLOWED so is another volume, so the rename never copies.
  return ::MoveFileExW(win32Path(from).c_str(), win32Path(to).c_str(), 0) || failWithLastError();
}

std::string_view Win32FileSystem::currentFolder() const {
  return ".\\";
}

}  // namespace ormiva
