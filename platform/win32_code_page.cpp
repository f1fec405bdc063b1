// Code pages through the Win32 conversion functions (Windows hosts).
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/code_page.h"
#include "platform/win32_text.h"

namespace platform {

namespace {

/// True for the C1 control characters. Windows gives them to the bytes that an ANSI code page
/// leaves undefined (0x81 in 1252), where the C library's converter refuses such bytes; taking
/// them as undefined in both directions makes both hosts refuse the same texts.
bool isC1Control(wchar_t c) {
  return c >= 0x80 && c <= 0x9F;
}

/// `wide` in the bytes of ANSI code page `codePage`; nullopt when a character has no place in it
/// (no best-fit look-alike taken, no default character put in its place).
std::optional<std::string> toCodePage(const std::wstring& wide, UINT codePage) {
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int length = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                           nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                        nullptr, &usedDefault);
  return usedDefault ? std::nullopt : std::optional<std::string>(std::move(bytes));
}

}  // namespace

std::optional<std::string> convertText(std::string_view text, int codePage, Conversion direction) {
  const auto page = static_cast<UINT>(codePage);
  // A code page that the conversions cannot take with their checks (UTF-7 and UTF-8 among them)
  // is one the host does not know.
  if (codePage <= 0 || !::IsValidCodePage(page) || !toCodePage(L"A", page)) {
    return std::nullopt;
  }
  if (text.empty()) {
    return std::string();
  }
  const bool toUtf8Text = direction == Conversion::ToUtf8;
  // `text` is not empty, so nothing back means a byte sequence without a character.
  const std::wstring wide = convertToWide(text, toUtf8Text ? page : CP_UTF8, MB_ERR_INVALID_CHARS);
  if (wide.empty() || std::ranges::any_of(wide, isC1Control)) {
    return std::nullopt;
  }
  return toUtf8Text ? platform::toUtf8(wide) : toCodePage(wide, page);
}

}  // namespace platform
