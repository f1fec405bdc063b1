#pragma once
// The edge between ormiva's UTF-8 names and texts and the UTF-16 of the Win32 calls, and the
// errno that stands for a Win32 error in ormiva's messages. Windows builds only.
#include <string>
#include <string_view>

namespace ormiva {

/// `text` (UTF-8) as UTF-16; bytes that are no UTF-8 are taken as the ANSI code page.
std::wstring toWide(std::string_view text);

/// `text` (UTF-16) as UTF-8.
std::string toUtf8(std::wstring_view text);

/// File name `name` (UTF-8) as a Win32 call takes it: in the "\\?\" form when its full path is
/// too long for the plain form, so names of any length work.
std::wstring win32Path(const std::string& name);

/// Sets errno to the nearest value for the calling thread's last Win32 error, so the messages
/// that print strerror(errno) give the reason; returns false for use in a failing return.
bool failWithLastError();

}  // namespace ormiva
