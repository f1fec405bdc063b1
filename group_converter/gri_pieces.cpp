/*
 * Takes bytes straight from the stream's buffer, so each call resumes right after the last one,
 * and the end has to be remembered between calls.
 */
#include "gri_pieces.h"

#include "group_format.h"

namespace tavlin {

namespace {

constexpr int kCtrlZ = 0x1A;

}  // namespace

bool GriPieces::next(std::string& piece) {
  piece.clear();
  if (ended_) {
    return false;
  }
  std::streambuf* source = in_.rdbuf();
  using Traits = std::streambuf::traits_type;
  bool cut = false;  // a zero byte hides the rest of the piece
  std::size_t length = 0;
  while (length < kMaxTextLength) {
    const Traits::int_type c = source->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof()) || c == kCtrlZ) {
      ended_ = true;
      return length > 0;
    }
    if (c == '\n') {
      return true;
    }
    // Only a peek: a CR before another character stays text, and that character is left for the
    // next round.
    if (c == '\r' && source->sgetc() == '\n') {
      source->sbumpc();
      return true;
    }
    ++length;
    if (c == 0) {
      cut = true;
    }
    if (!cut) {
      piece.push_back(Traits::to_char_type(c));
    }
  }
  return true;
}

}  // namespace tavlin
