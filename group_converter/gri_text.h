#pragma once
#include <cstddef>
#include <streambuf>
#include <string>

namespace tavlin {

/// Why GriText stopped before the end of its input.
enum class GriTextStop {
  None,         ///< the whole text was given
  NotText,      ///< the input begins with a group file's magic or holds a zero byte
  NotUtf8,      ///< a line holds bytes that are not UTF-8
  NoCodePoint,  ///< a line holds a character that the code page cannot hold
};

/// The bytes of a GRI file as the reader takes them, a line at a time: a leading UTF-8
/// byte-order mark skipped, nothing after a Ctrl-Z, and with a code page, UTF-8 text
/// converted to it. A line that cannot be given, and everything after it, ends the text early;
/// stop() and stopLine() say why and where.
class GriText : public std::streambuf {
 public:
  /// Reads from `raw`, which must outlive this object; `codePage` 0 gives the bytes as they are.
  GriText(std::streambuf& raw, int codePage) : raw_(raw), codePage_(codePage) {}

  /// Why the text ended early, or None.
  GriTextStop stop() const { return stop_; }
  /// Number of the line that could not be given (the first is 1); 0 when stop() is None.
  std::size_t stopLine() const { return stop_ == GriTextStop::None ? 0 : line_; }
  /// True when the line that could not be given is a section line.
  bool stopLineIsSection() const { return stopLineIsSection_; }
  /// The first character of the line that the code page cannot hold, as "U+20AC".
  const std::string& badCharacter() const { return badCharacter_; }

 protected:
  /// Gives the next line, or the next part of a very long one; eof at the end or a stop.
  int_type underflow() override;

 private:
  /// Reads the next line or part of one from `raw_` into `chunk_`; false when nothing is left.
  bool readChunk();
  /// Converts `chunk_` to the code page; false (stop set) when it cannot be.
  bool convertChunk();

  std::streambuf& raw_;
  int codePage_;
  std::string chunk_;        ///< what is given now
  std::size_t line_ = 1;     ///< number of the line the next chunk begins in
  bool atStart_ = true;      ///< nothing read yet
  bool atLineStart_ = true;  ///< the next chunk begins a line
  bool ended_ = false;       ///< the end of the input or a Ctrl-Z was met
  GriTextStop stop_ = GriTextStop::None;
  bool stopLineIsSection_ = false;
  std::string badCharacter_;
};

}  // namespace tavlin
