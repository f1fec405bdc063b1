#include "gri_lines.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "group_format.h"
#include "platform/code_page.h"
#include "platform/utf8_text.h"

namespace tavlin {

namespace {

constexpr int kCtrlZ = 0x1A;
/// A line longer than this is read in parts, so memory stays bounded whatever the file holds.
constexpr std::size_t kPartSize = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool GriLines::next(GriPiece& piece) {
  piece.text.clear();
  piece.cut = false;
  if (textEnded_ || stop_ != GriStop::None) {
    return false;
  }
  if (pieceBeginsLine_) {
    ++line_;
  }
  pieceBeginsLine_ = true;
  piece.line = line_;
  while (piece.text.size() < kMaxTextLength) {
    const int c = look(0);
    if (c == kStopped) {
      return false;
    }
    if (c == kTextEnd) {
      textEnded_ = true;
      return !piece.text.empty();
    }
    if (c == kLineEnd || (c == '\r' && look(1) == kLineEnd)) {
      at_ = rest_.size();
      restEndsLine_ = false;
      return true;
    }
    ++at_;
    piece.text.push_back(static_cast<char>(c));
  }
  // The line goes on as a piece of its own unless its end comes next.
  const int after = look(0);
  if (after == kStopped) {
    return false;
  }
  pieceBeginsLine_ = false;
  piece.cut = after != kTextEnd && after != kLineEnd && after != '\r';
  return true;
}

int GriLines::look(std::size_t ahead) {
  while (at_ + ahead >= rest_.size()) {
    if (restEndsLine_) {
      return kLineEnd;
    }
    if (!readPart()) {
      return stop_ == GriStop::None ? kTextEnd : kStopped;
    }
  }
  return static_cast<unsigned char>(rest_[at_ + ahead]);
}

bool GriLines::readPart() {
  if (stop_ != GriStop::None) {
    return false;
  }
  part_.clear();
  bool endsLine = false;
  using Traits = std::streambuf::traits_type;
  while (!fileEnded_) {
    const Traits::int_type c = file_.sgetc();
    if (Traits::eq_int_type(c, Traits::eof()) || c == kCtrlZ) {
      fileEnded_ = true;
      break;
    }
    // A long line is cut between two characters, so each part converts, or is looked at as
    // UTF-8, on its own; one that goes on past a character's length holds no UTF-8 and is cut
    // all the same.
    if (part_.size() >= kPartSize &&
        (!platform::isUtf8Continuation(c) || part_.size() >= kPartSize + 4)) {
      break;
    }
    file_.sbumpc();
    if (c == '\n') {
      endsLine = true;
      break;
    }
    part_.push_back(Traits::to_char_type(c));
  }
  if (atFileStart_) {
    atFileStart_ = false;
    if (hasGroupMagic({reinterpret_cast<const std::uint8_t*>(part_.data()), part_.size()})) {
      stop_ = GriStop::NotText;
      return false;
    }
    if (part_.starts_with(kByteOrderMark)) {
      part_.erase(0, kByteOrderMark.size());
      // Only a UTF-8 editor writes the mark; such text is not the group's own bytes.
      codePage_ = codePage_ == 0 ? platform::kDefaultCodePage : codePage_;
    }
  }
  if (part_.find('\0') != std::string::npos) {
    stop_ = GriStop::NotText;
    return false;
  }
  if (codePage_ == 0) {
    const platform::Utf8Kind kind = platform::utf8Kind(part_);
    sawMultibyte_ = sawMultibyte_ || kind == platform::Utf8Kind::Multibyte;
    sawNotUtf8_ = sawNotUtf8_ || kind == platform::Utf8Kind::NotUtf8;
  }
  if (part_.empty() && !endsLine) {
    return false;
  }
  if (codePage_ != 0 && !part_.empty()) {
    std::optional<std::string> converted =
        platform::convertText(part_, codePage_, platform::Conversion::FromUtf8);
    if (!converted) {
      refuseConversion();
      return false;
    }
    part_ = std::move(*converted);
  }
  rest_.erase(0, at_);
  at_ = 0;
  rest_ += part_;
  restEndsLine_ = endsLine;
  partBeginsLine_ = endsLine;
  if (endsLine) {
    ++partLine_;
  }
  return true;
}

void GriLines::refuseConversion() {
  stopLineIsSection_ = partBeginsLine_ && part_.starts_with('[');
  platform::CodePageFault fault = platform::codePageFault(part_, codePage_);
  stop_ = fault.notUtf8 ? GriStop::NotUtf8 : GriStop::NoCodePoint;
  badCharacter_ = std::move(fault.badCharacter);
}

}  // namespace tavlin
