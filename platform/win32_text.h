#pragma once
// The edge between the programs' UTF-8 names and texts and the UTF-16 of the Win32 calls, and
// the errno that stands for a Win32 error in the messages. Windows builds only.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// `text` (UTF-8) as UTF-16; bytes that are no UTF-8 are taken as the ANSI code page.
std::wstring toWide(std::string_view text);

/// `text` in the bytes of code page `codePage` as UTF-16 (MultiByteToWideChar with `flags`);
/// empty when `text` is, or when it is not valid in that code page.
std::wstring convertToWide(std::string_view text, unsigned codePage, unsigned long flags);

/// `text` as a console shows it: each run of well-formed UTF-8 (names, the programs' own text) as
/// UTF-8, each run of other bytes (the text of files in the ANSI code page) as ANSI, and every
/// "\n" as CR LF.
std::wstring consoleText(std::string_view text);

/// True when standard handle `which` (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) is a console; a file
/// or a pipe takes the bytes as they are.
bool isConsole(unsigned long which);

/// Writes `text` as consoleText to the console of standard handle `which`; false when that fails.
bool writeToConsole(unsigned long which, std::string_view text);

/// `text` (UTF-16) as UTF-8.
std::string toUtf8(std::wstring_view text);

/// The full path of `path` as GetFullPathNameW makes it ("/" turned to "\", "." and ".." parts
/// resolved); `fileStart`, when given, is set to where its last part begins (its length when it
/// ends in a separator). Empty, the reason in GetLastError, when that fails.
std::wstring fullPathOf(const std::wstring& path, std::size_t* fileStart = nullptr);

/// File name `name` (UTF-8) as a Win32 call takes it: in the "\\?\" form when its full path is
/// too long for the plain form, so names of any length work.
std::wstring win32Path(const std::string& name);

/// The errno that stands for Win32 error `error` (a GetLastError() value): the nearest one, EIO
/// for any other error and for 0 (a call that failed without saying why).
int errnoOfWin32Error(unsigned long error);

/// Sets errno to errnoOfWin32Error of the calling thread's last Win32 error, so the messages
/// give the reason; returns false for use in a failing return.
bool failWithLastError();

}  // namespace platform
