#pragma once
#include <cstddef>
#include <streambuf>
#include <string>

namespace tavlin {

/// Why the lines of a GRI file ended before the end of its text.
enum class GriStop {
  None,         ///< the whole text was given
  NotText,      ///< the file begins with a group file's magic or holds a zero byte
  NotUtf8,      ///< a line holds bytes that are not UTF-8
  NoCodePoint,  ///< a line holds a character that the code page cannot hold
};

/// One piece of a GRI line, as the reader takes it.
struct GriPiece {
  std::string text;      ///< at most 254 characters, without the line end
  std::size_t line = 0;  ///< number of the line it comes from; the first is 1
  bool cut = false;      ///< the line goes on past it
};

/// The lines of a GRI file in the pieces they are read in. A line ends at LF, CR LF counts as
/// LF, Ctrl-Z ends the text, and a line longer than 254 characters goes on as a piece of its own.
/// With a code page each line's UTF-8 is converted to it first, so the 254 count code-page bytes.
/// A leading UTF-8 byte-order mark is skipped and says the text is UTF-8: without a code page it
/// is then read for the default one. Lines are taken from the file one at a time (a
/// very long one in parts, so memory stays bounded); a line or part that cannot be given ends the
/// text before any piece that reaches into it, and stop() says why.
class GriLines {
 public:
  /// Reads from `file`, which must outlive this object; `codePage` 0 gives the bytes as they are.
  GriLines(std::streambuf& file, int codePage) : file_(file), codePage_(codePage) {}

  /// Gives the next piece; false at the end of the text or at a stop.
  bool next(GriPiece& piece);

  /// The code page the text is converted to; 0 while its bytes are given as they are.
  int codePage() const { return codePage_; }
  /// True when, without a code page, every byte given so far is UTF-8 and some character lies
  /// beyond ASCII: text most likely written for a code page.
  bool looksLikeUtf8() const { return codePage_ == 0 && sawMultibyte_ && !sawNotUtf8_; }

  /// Why the text ended early, or None.
  GriStop stop() const { return stop_; }
  /// Number of the line that could not be given; 0 when stop() is None.
  std::size_t stopLine() const { return stop_ == GriStop::None ? 0 : partLine_; }
  /// True when the line that could not be given is a section line.
  bool stopLineIsSection() const { return stopLineIsSection_; }
  /// The first character of the line that the code page cannot hold, as "U+20AC"; may be empty.
  const std::string& badCharacter() const { return badCharacter_; }

 private:
  /// What lies at a place of the line being cut: a byte (0 to 255) or one of these.
  enum : int { kLineEnd = -1, kTextEnd = -2, kStopped = -3 };

  /// What lies `ahead` bytes past the next one not given, reading on from the file when needed.
  int look(std::size_t ahead);
  /// Reads the next line, or the next part of a very long one, from the file and adds it, in the
  /// code page, to `rest_`; false at the end of the text or at a stop.
  bool readPart();
  /// Sets the stop for a part that the code page cannot take.
  void refuseConversion();

  std::streambuf& file_;
  int codePage_;
  std::string part_;             ///< the file's bytes of the part being read
  std::string rest_;             ///< the line's text not given yet, from `at_` on
  std::size_t at_ = 0;           ///< where the text not given yet begins in `rest_`
  bool restEndsLine_ = false;    ///< `rest_` runs to the end of its line
  bool fileEnded_ = false;       ///< the end of the file or a Ctrl-Z was met
  bool atFileStart_ = true;      ///< nothing read from the file yet
  std::size_t partLine_ = 1;     ///< number of the line the next part begins in
  bool partBeginsLine_ = true;   ///< the next part begins a line
  std::size_t line_ = 0;         ///< number of the line of the last piece
  bool pieceBeginsLine_ = true;  ///< the next piece begins a line
  bool textEnded_ = false;       ///< no piece is left
  bool sawMultibyte_ = false;    ///< a part read as bytes held a UTF-8 character beyond ASCII
  bool sawNotUtf8_ = false;      ///< a part read as bytes held bytes that are not UTF-8
  GriStop stop_ = GriStop::None;
  bool stopLineIsSection_ = false;
  std::string badCharacter_;
};

}  // namespace tavlin
