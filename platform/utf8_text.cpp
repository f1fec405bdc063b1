/*
 * Splits, classifies and names text by walking it one UTF-8 character at a time. The walks advance
 * by what utf8Length returns; its 0 starts or extends a run of other bytes in textRuns and makes
 * utf8Kind reject the whole text. codePageFault asks utf8Kind first, so its own walk never meets a
 * 0 and always moves on.
 */
#include "platform/utf8_text.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/code_page.h"

namespace platform {

std::size_t utf8Length(std::string_view text) {
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;  // range of the second byte, narrower after some leads
  unsigned char high = 0xBF;
  if (lead < 0x80) {
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Below A0 after E0 would be an overlong form, above 9F after ED a surrogate: ED A0 80 would
    // be U+D800.
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The size is tested first because byte(1) may lie past the end.
  if (text.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (!isUtf8Continuation(byte(i))) {
      return 0;
    }
  }
  return length;
}

namespace {

/// Code point of the well-formed UTF-8 character `bytes`, as "U+20AC".
std::string codePointName(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  // The mask keeps the lead's value bits: for E2 82 AC it is 0x0F, so the value goes 0x2, 0x82,
  // 0x20AC.
  unsigned value = bytes.size() == 1 ? lead : lead & (0x7Fu >> bytes.size());
  for (const char c : bytes.substr(1)) {
    value = (value << 6) | (static_cast<unsigned char>(c) & 0x3Fu);
  }
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "U+%04X", value);
  return name.data();
}

}  // namespace

std::vector<TextRun> textRuns(std::string_view text) {
  std::vector<TextRun> runs;
  std::size_t start = 0;
  bool utf8 = true;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8Length(text.substr(at));
    if ((length != 0) != utf8) {
      // Nothing precedes a text that opens with a stray byte, so no empty run is stored.
      if (at > start)
        runs.push_back({text.substr(start, at - start), utf8});
      start = at;
      utf8 = length != 0;
    }
    // Stepping over a single bad byte lets a character right behind it still be found.
    at += length == 0 ? 1 : length;
  }
  if (text.size() > start)
    runs.push_back({text.substr(start), utf8});
  return runs;
}

Utf8Kind utf8Kind(std::string_view text) {
  bool multibyte = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8Length(text.substr(at));
    if (length == 0) {
      return Utf8Kind::NotUtf8;
    }
    multibyte = multibyte || length > 1;
    at += length;
  }
  return multibyte ? Utf8Kind::Multibyte : Utf8Kind::Ascii;
}

CodePageFault codePageFault(std::string_view text, int codePage) {
  CodePageFault fault;
  if (utf8Kind(text) == Utf8Kind::NotUtf8) {
    fault.notUtf8 = true;
    return fault;
  }
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view character = text.substr(at, utf8Length(text.substr(at)));
    if (!convertText(character, codePage, Conversion::FromUtf8)) {
      fault.badCharacter = codePointName(character);
      break;
    }
    at += character.size();
  }
  return fault;
}

}  // namespace platform
