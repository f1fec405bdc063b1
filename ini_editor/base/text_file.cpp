/*
 * Turns the bytes of a file into lines and lines back into bytes, with one buffer on each side. In
 * the reader, position_ and end_ bound the bytes not yet taken: readLine takes a line that lies
 * whole between them and leaves the other cases to readLineInPieces, which calls fill whenever the
 * two meet. A line end split between two chunks is carried over in skipLf_. The writer gathers
 * text until its buffer is full, so close has to be called to bring out the last part.
 */
#include "base/text_file.h"

#include <cerrno>
#include <cstring>

#include "base/line_end_scan.h"
#include "base/program_exit.h"
#include "base/short_text.h"
#include "base/text_kind.h"

namespace ormiva {
namespace {

/// Ends the run with run-time error `code`: "<what> <name>" and the reason errno gives.
[[noreturn]] void fileFailed(Console& console, int code, std::string_view what,
                             const std::string& name) {
  const int error = errno;  // before the message is put together
  runtimeError(console, code, std::string(what) + " <" + name + ">", platform::reasonText(error));
}

}  // namespace

LineReader::LineReader(platform::ReadableFile& file, std::string name, Console& console,
                       LongLines longLines, std::size_t bufferSize)
    : file_(file),
      name_(std::move(name)),
      console_(console),
      longLines_(longLines),
      bufferSize_(bufferSize),
      // Not cleared: a small file touches only the pages it is read into.
      buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)) {}

bool LineReader::fill() {
  // Set by a read of no bytes or by a Ctrl-Z; the file is not read again after either.
  if (atEnd_)
    return false;
  long count = file_.read(buffer_.get(), bufferSize_);
  if (count < 0) {
    fileFailed(console_, kDiskReadError, "can't read", name_);
  }
  position_ = 0;
  end_ = static_cast<std::size_t>(count);
  if (!startChecked_) {
    // Set before the nested fill below, so a second mark right behind the first stays in the text.
    startChecked_ = true;
    // A short first read must not hide the mark.
    while (count > 0 && end_ < kUtf8Mark.size() && end_ < bufferSize_) {
      count = file_.read(buffer_.get() + end_, bufferSize_ - end_);
      if (count < 0)
        fileFailed(console_, kDiskReadError, "can't read", name_);
      end_ += static_cast<std::size_t>(count);
    }
    startsWithMark_ = std::string_view(buffer_.get(), end_).starts_with(kUtf8Mark);
    if (startsWithMark_) {
      position_ = kUtf8Mark.size();
      // The chunk held the mark and nothing else; returning false here would pass for the end of
      // the file.
      if (position_ == end_)
        return fill();
    }
  }
  if (end_ == 0)
    atEnd_ = true;
  return position_ < end_;
}

bool LineReader::startsWithUtf8Mark() {
  // The bytes read here stay in the buffer, so asking before the first readLine loses nothing.
  if (!startChecked_ && position_ == end_)
    fill();
  return startsWithMark_;
}

void LineReader::close() {
  if (!file_.close()) {
    fileFailed(console_, kDiskWriteError, "can't close", name_);
  }
}

bool LineReader::readLine(std::string& line) {
  // Most lines lie whole in the buffer: take them in one piece.
  if (position_ < end_ && !skipLf_) {
    const char* data = buffer_.get();
    const char* start = data + position_;
    const char* stop = findLineEnd(start, data + end_);
    const std::size_t length = static_cast<std::size_t>(stop - start);
    // When the scan reaches the end of the chunk the line may go on in the next one. Since
    // position_ has not moved yet, readLineInPieces starts the line afresh.
    if (stop != data + end_ && *stop != kCtrlZ && length <= ShortText::kMaxLength) {
      line.assign(start, length);
      lastLineCut_ = false;
      position_ = static_cast<std::size_t>(stop - data) + 1;
      if (*stop == '\r') {
        if (position_ == end_)
          skipLf_ = true;
        else if (data[position_] == '\n')
          ++position_;
      }
      if (firstLine_)
        firstLineLoneLf_ = *stop == '\n';
      firstLine_ = false;
      return true;
    }
  }
  return readLineInPieces(line);
}

std::string_view LineReader::bufferedBytes() {
  if (position_ == end_ && !fill())
    return {};
  if (skipLf_) {
    skipLf_ = false;
    // The LF may be the only byte of its chunk, in which case another chunk is needed before there
    // is anything to return.
    if (buffer_[position_] == '\n' && ++position_ == end_ && !fill())
      return {};
  }
  return {buffer_.get() + position_, end_ - position_};
}

bool LineReader::readLineInPieces(std::string& line) {
  line.clear();
  lastLineCut_ = false;
  const std::size_t limit =
      longLines_ == LongLines::Cut ? ShortText::kMaxLength : kMaxIniLineLength;
  // Tells a last line without a line end from the end of the file: "a\nb" gives a second line,
  // "a\n" does not.
  bool sawAnything = false;
  for (;;) {
    if (position_ == end_ && !fill())
      return sawAnything;
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[position_] == '\n') {
        ++position_;
        continue;
      }
    }
    const char* data = buffer_.get();
    const std::size_t stop =
        static_cast<std::size_t>(findLineEnd(data + position_, data + end_) - data);
    if (stop > position_)
      sawAnything = true;
    std::size_t take = stop - position_;
    if (line.size() + take > limit) {
      if (longLines_ == LongLines::Keep) {
        runtimeError(console_, kLineTooLong, "a line of <" + name_ + "> is longer than 1 MiB");
      }
      // With a limit of 255, a line of 300 characters gives 255 here. Further pieces of the same
      // line then add nothing, but position_ still moves past them to the line end.
      take = limit - line.size();
      lastLineCut_ = true;
    }
    line.append(data + position_, take);
    position_ = stop;
    if (stop == end_)
      continue;
    const char terminator = data[stop];
    if (terminator == kCtrlZ) {
      // Emptying the buffer as well makes each later call return false, while text ahead of the
      // Ctrl-Z is still handed out as the last line.
      atEnd_ = true;
      position_ = end_ = 0;
      return sawAnything;
    }
    ++position_;
    if (terminator == '\r') {
      if (position_ == end_)
        skipLf_ = true;
      else if (data[position_] == '\n')
        ++position_;
    }
    if (firstLine_)
      firstLineLoneLf_ = terminator == '\n';
    firstLine_ = false;
    return true;
  }
}

LineWriter::LineWriter(platform::WritableFile& file, std::string name, Console& console)
    : file_(file),
      name_(std::move(name)),
      console_(console),
      buffer_(std::make_unique_for_overwrite<char[]>(kWriteBufferSize)) {}

void LineWriter::writeSlow(std::string_view text) {
  // The buffer is filled up before it goes, so a large file is written in pieces of its size.
  const std::size_t room = kWriteBufferSize - used_;
  // write calls this only when the text is longer than the room left, so copying `room` bytes
  // stays inside both. With 6 bytes free and a text of 10, 6 go out with this buffer and 4 start
  // the next.
  std::memcpy(buffer_.get() + used_, text.data(), room);
  used_ += room;
  text.remove_prefix(room);
  flush();
  if (text.size() >= kWriteBufferSize) {
    // The flush above has emptied the buffer, so writing past it keeps the bytes in order.
    if (!file_.write(text.data(), text.size())) {
      fileFailed(console_, kDiskWriteError, "can't write", name_);
    }
    return;
  }
  std::memcpy(buffer_.get(), text.data(), text.size());
  used_ = text.size();
}

void LineWriter::flush() {
  if (used_ == 0)
    return;
  if (!file_.write(buffer_.get(), used_)) {
    fileFailed(console_, kDiskWriteError, "can't write", name_);
  }
  used_ = 0;
}

void LineWriter::close() {
  flush();
  // A flush that fails is a write that failed: the data may never reach the disk.
  if (!file_.sync())
    fileFailed(console_, kDiskWriteError, "can't write", name_);
  if (!file_.close()) {
    fileFailed(console_, kDiskWriteError, "can't close", name_);
  }
}

}  // namespace ormiva
