#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace ormiva {

class Console;

/// The longest INI line held in memory; a longer one ends the run instead of being cut.
constexpr std::size_t kMaxIniLineLength = std::size_t{1} << 20;

/// What happens to the part of a line beyond the reader's limit.
enum class LongLines {
  Cut,   ///< CMD and ICM lines: the first 255 characters are used, the rest is skipped
  Keep,  ///< INI lines: kept whole up to kMaxIniLineLength, a run-time error beyond it
};

/// Bytes a LineReader reads at a time: big reads keep the system calls few on large INI files.
constexpr std::size_t kReadBufferSize = std::size_t{1} << 20;

/// Reads a DOS text file line by line: a line ends at CR (an LF right after it is skipped) or at a
/// lone LF, and Ctrl-Z ends the file. Read failures end the run as run-time errors.
class LineReader {
 public:
  /// Reads `file`, called `name` in run-time errors, which are reported on `console`, through a
  /// buffer of `bufferSize` bytes (tests make it small to move the buffer's edges).
  LineReader(platform::ReadableFile& file, std::string name, Console& console, LongLines longLines,
             std::size_t bufferSize = kReadBufferSize);

  /// Reads the next line, without its line end, into `line`; false at the end of the file.
  bool readLine(std::string& line);
  /// The bytes read ahead and not yet taken, from the start of the next line on; reads more when
  /// none are left. Empty at the end of the file. Valid until the next call on the reader.
  std::string_view bufferedBytes();
  /// Takes the first `count` bytes of bufferedBytes() as read lines: they must end with an LF and
  /// hold no Ctrl-Z, and the first line must have been read with readLine.
  void skipBuffered(std::size_t count) { position_ += count; }
  /// True when the file starts with a UTF-8 mark, which no line holds; reads the file's first bytes
  /// when none were read yet.
  bool startsWithUtf8Mark();
  /// True when the first line read ended with a lone LF (a Unix text file).
  bool firstLineEndedWithLoneLf() const { return firstLineLoneLf_; }
  /// True when the line last read was longer than the limit and was cut (LongLines::Cut).
  bool lastLineWasCut() const { return lastLineCut_; }
  /// The file's name, as given.
  const std::string& name() const { return name_; }
  /// Closes the file; a failure ends the run as a run-time error.
  void close();

 private:
  /// readLine for a line that is not whole in the buffer, or that ends the file.
  bool readLineInPieces(std::string& line);
  /// Reads the next chunk of the file into the buffer; false at the end of the file.
  bool fill();

  platform::ReadableFile& file_;
  std::string name_;
  Console& console_;
  LongLines longLines_;
  std::size_t bufferSize_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool skipLf_ = false;  // the previous line ended at a CR, whose LF may be in the next chunk
  bool firstLine_ = true;
  bool firstLineLoneLf_ = false;
  bool lastLineCut_ = false;
  bool startChecked_ = false;  // the first bytes were looked at for a UTF-8 mark
  bool startsWithMark_ = false;
};

/// Writes a text file through a buffer; every line gets the chosen line end (CR LF unless set).
/// Write and close failures end the run as run-time errors.
class LineWriter {
 public:
  /// Writes to `file`, called `name` in run-time errors, which are reported on `console`.
  LineWriter(platform::WritableFile& file, std::string name, Console& console);

  /// The line ends a writer can write.
  enum class LineEnd { CrLf, Lf };
  /// Chooses the line end written by endLine and writeLine.
  void setLineEnd(LineEnd lineEnd) { lineEnd_ = lineEnd == LineEnd::Lf ? "\n" : "\r\n"; }
  /// The line end that endLine writes: "\r\n" or "\n".
  std::string_view lineEnd() const { return lineEnd_; }
  /// Writes `text` without ending the line.
  void write(std::string_view text) {
    if (text.size() <= kWriteBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      writeSlow(text);
    }
  }
  /// Ends the current line.
  void endLine() { write(lineEnd_); }
  /// Writes `text` and a line end.
  void writeLine(std::string_view text) {
    write(text);
    endLine();
  }
  /// Writes out what is buffered, flushes the file to the disk and closes it.
  void close();

 private:
  static constexpr std::size_t kWriteBufferSize = std::size_t{1} << 20;

  /// write for a text that does not fit into what is left of the buffer.
  void writeSlow(std::string_view text);
  /// Writes out what is buffered.
  void flush();

  platform::WritableFile& file_;
  std::string name_;
  Console& console_;
  std::string_view lineEnd_ = "\r\n";
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace ormiva
