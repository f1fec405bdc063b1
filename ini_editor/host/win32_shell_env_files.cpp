/*
 * Reads a shell environment file whole and replaces it whole. A replacement is written to a
 * temporary file, flushed, closed and given the old attributes before it is renamed over the
 * target. A failure before the rename therefore leaves the old contents in place, and the
 * temporary file is deleted.
 */
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "host/host_platform.h"
#include "host/shell_env_files.h"
#include "host/win32_names.h"

namespace ormiva {
namespace {

/// Writes all of `data` to `handle` and flushes it to the disk.
bool writeAllAndFlush(HANDLE handle, std::string_view data) {
  while (!data.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(data.size(), INT_MAX));
    if (!::WriteFile(handle, data.data(), size, &written, nullptr))
      return false;
    // A write may take fewer bytes than offered; the loop goes on with the rest.
    data.remove_prefix(written);
  }
  return ::FlushFileBuffers(handle) != 0;
}

}  // namespace

std::unique_ptr<ShellEnvFiles> makeHostShellEnvFiles() {
  return std::make_unique<Win32ShellEnvFiles>();
}

std::optional<std::string> Win32ShellEnvFiles::read(const std::string& path) {
  Win32FileSystem files;
  std::unique_ptr<ReadableFile> file = files.openRead(path);
  if (!file) {
    // A file that does not exist yet reads as empty; any other failed open is an error.
    if (errno == ENOENT)
      return std::string();
    return std::nullopt;
  }
  std::string contents;
  char buffer[8192];
  for (;;) {
    const long count = file->read(buffer, sizeof buffer);
    if (count < 0)
      return std::nullopt;
    if (count == 0)
      break;
    contents.append(buffer, static_cast<std::size_t>(count));
  }
  return contents;
}

bool Win32ShellEnvFiles::replace(const std::string& path, std::string_view contents) {
  // A read-only file is not replaced (Windows refuses the rename over it; Wine would not).
  const std::wstring target = win32Path(path);
  // A missing target gives INVALID_FILE_ATTRIBUTES, which has every bit set, so it is ruled out
  // before the read-only bit is tested.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return false;
  // The new file sits beside the old one, so the rename stays within one volume.
  std::wstring temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = win32Path(path + ".new" + std::to_string(::GetCurrentProcessId()) + "_" +
                          std::to_string(attempt));
    // CREATE_NEW never overwrites: a taken name moves on to the next suffix, _0 to _99, and any
    // other error ends the search.
    handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
      return false;
  }
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  bool ok = writeAllAndFlush(handle, contents);
  // CloseHandle stands first so that it runs even after a failed write; the open handle shares
  // nothing and would block the rename.
  ok = ::CloseHandle(handle) && ok;
  // Keep the attributes of the file being replaced.
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  if (ok && attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKept) != 0)
    ok = ::SetFileAttributesW(temporary.c_str(), attributes & kKept) != 0;
  ok = ok && ::MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(temporary.c_str());
  }
  return ok;
}

}  // namespace ormiva
