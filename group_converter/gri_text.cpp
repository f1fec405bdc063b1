#include "gri_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "code_page.h"

namespace tavlin {

namespace {

constexpr int kCtrlZ = 0x1A;
/// A line longer than this is given in parts, so memory stays bounded whatever the file holds.
constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kMagic = "PMCC";

bool isContinuationByte(int c) {
  return (c & 0xC0) == 0x80;
}

/// Length of the well-formed UTF-8 character at the start of `text`; 0 when the bytes there
/// begin none (a stray continuation byte, a cut-off character, an overlong form, a surrogate,
/// a code point past U+10FFFF).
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
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuationByte(byte(i))) {
      return 0;
    }
  }
  return length;
}

/// Code point of the well-formed UTF-8 character `bytes`, as "U+20AC".
std::string codePointName(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  unsigned value = bytes.size() == 1 ? lead : lead & (0x7Fu >> bytes.size());
  for (const char c : bytes.substr(1)) {
    value = (value << 6) | (static_cast<unsigned char>(c) & 0x3Fu);
  }
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "U+%04X", value);
  return name.data();
}

}  // namespace

bool GriText::readChunk() {
  chunk_.clear();
  using Traits = std::streambuf::traits_type;
  while (!ended_) {
    const Traits::int_type c = raw_.sgetc();
    if (Traits::eq_int_type(c, Traits::eof()) || c == kCtrlZ) {
      ended_ = true;
      break;
    }
    // A long line is cut between two characters, so each part converts on its own; one that
    // goes on past a character's length holds no UTF-8 and is cut all the same.
    if (chunk_.size() >= kChunkSize &&
        (codePage_ == 0 || !isContinuationByte(c) || chunk_.size() >= kChunkSize + 4)) {
      break;
    }
    raw_.sbumpc();
    chunk_.push_back(Traits::to_char_type(c));
    if (c == '\n') {
      break;
    }
  }
  if (atStart_) {
    atStart_ = false;
    if (chunk_.starts_with(kMagic)) {
      stop_ = GriTextStop::NotText;
      return false;
    }
    if (chunk_.starts_with(kByteOrderMark)) {
      chunk_.erase(0, kByteOrderMark.size());
    }
  }
  if (chunk_.find('\0') != std::string::npos) {
    stop_ = GriTextStop::NotText;
    return false;
  }
  return !chunk_.empty();
}

bool GriText::convertChunk() {
  std::optional<std::string> converted = convertText(chunk_, codePage_, Conversion::FromUtf8);
  if (converted) {
    chunk_ = std::move(*converted);
    return true;
  }
  stopLineIsSection_ = atLineStart_ && chunk_.starts_with('[');
  // Either the bytes are no UTF-8, or one of their characters has no place in the code page.
  stop_ = GriTextStop::NotUtf8;
  const std::string_view text = chunk_;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = utf8Length(text.substr(at));
    if (length == 0) {
      return false;
    }
    at += length;
  }
  stop_ = GriTextStop::NoCodePoint;
  for (at = 0; at < text.size(); at += utf8Length(text.substr(at))) {
    const std::string_view character = text.substr(at, utf8Length(text.substr(at)));
    if (!convertText(character, codePage_, Conversion::FromUtf8)) {
      badCharacter_ = codePointName(character);
      break;
    }
  }
  return false;
}

GriText::int_type GriText::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  if (stop_ != GriTextStop::None || !readChunk() || (codePage_ != 0 && !convertChunk())) {
    return traits_type::eof();
  }
  // The next chunk begins a line when this one ends one.
  atLineStart_ = chunk_.ends_with('\n');
  line_ += static_cast<std::size_t>(std::ranges::count(chunk_, '\n'));
  setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
  return traits_type::to_int_type(*gptr());
}

}  // namespace tavlin
