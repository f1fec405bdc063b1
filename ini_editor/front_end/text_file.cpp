/*
 * Reads and writes text through 64 KiB buffers and ends the run through runtimeError when a file
 * operation fails. readLine scans what fill() loaded and keeps its place between calls, so a line
 * or a CR LF pair may lie across two reads. LineWriter gathers small pieces, which stay in memory
 * until a later write needs the room or flush() or close() is called.
 */
#include "front_end/text_file.h"

#include <cerrno>
#include <cstring>

#include "front_end/program_exit.h"
#include "front_end/short_text.h"

namespace ormiva {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kCtrlZ = '\x1a';

// Call it right after the failed operation, before something else changes errno.
std::string reason() {
  return std::strerror(errno);
}

}  // namespace

LineReader::LineReader(ReadableFile& file, std::string name, Console& console, LongLines longLines)
    : file_(file),
      name_(std::move(name)),
      console_(console),
      longLines_(longLines),
      buffer_(kBufferSize) {}

// Overwrites the buffer, so it may be called only once position_ has reached end_.
bool LineReader::fill() {
  if (atEnd_)
    return false;
  long count = file_.read(buffer_.data(), buffer_.size());
  if (count < 0) {
    runtimeError(console_, kDiskReadError, "can't read <" + name_ + ">: " + reason());
  }
  position_ = 0;
  end_ = static_cast<std::size_t>(count);
  if (count == 0)
    atEnd_ = true;
  return count > 0;
}

bool LineReader::readLine(std::string& line) {
  line.clear();
  const std::size_t limit =
      longLines_ == LongLines::Cut ? ShortText::kMaxLength : kMaxIniLineLength;
  // Tells a last line without a terminator from the end of the file: "a\nb" gives "a", then "b",
  // then false.
  bool sawAnything = false;
  for (;;) {
    if (position_ == end_ && !fill())
      return sawAnything;
    // The LF of a CR LF pair is dropped on the next pass, as it may not be loaded yet when the CR
    // is seen. "a\r\rb" still gives an empty line in the middle.
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[position_] == '\n') {
        ++position_;
        continue;
      }
    }
    const char* data = buffer_.data();
    std::size_t stop = position_;
    while (stop < end_ && data[stop] != '\r' && data[stop] != '\n' && data[stop] != kCtrlZ)
      ++stop;
    if (stop > position_)
      sawAnything = true;
    std::size_t take = stop - position_;
    if (line.size() + take > limit) {
      if (longLines_ == LongLines::Keep) {
        runtimeError(console_, kLineTooLong, "a line of <" + name_ + "> is longer than 1 MiB");
      }
      // Scanning goes on to the terminator with nothing more to take, so the cut rest doesn't turn
      // up as the next line.
      take = limit - line.size();
    }
    line.append(data + position_, take);
    position_ = stop;
    if (stop == end_)
      continue;
    const char terminator = data[stop];
    if (terminator == kCtrlZ) {
      // Ctrl-Z ends the text: the bytes after it are dropped and fill() will not read again.
      atEnd_ = true;
      position_ = end_ = 0;
      return sawAnything;
    }
    ++position_;
    if (terminator == '\r')
      skipLf_ = true;
    if (firstLine_)
      firstLineLoneLf_ = terminator == '\n';
    firstLine_ = false;
    return true;
  }
}

LineWriter::LineWriter(WritableFile& file, std::string name, Console& console)
    : file_(file), name_(std::move(name)), console_(console) {
  buffer_.reserve(kBufferSize);
}

void LineWriter::write(std::string_view text) {
  if (buffer_.size() + text.size() > kBufferSize) {
    // Earlier text must go out first to keep the order; a piece larger than the buffer then
    // bypasses it.
    flush();
    if (text.size() > kBufferSize) {
      if (!file_.write(text.data(), text.size())) {
        runtimeError(console_, kDiskWriteError, "can't write <" + name_ + ">: " + reason());
      }
      return;
    }
  }
  buffer_.append(text);
}

void LineWriter::flush() {
  if (buffer_.empty())
    return;
  if (!file_.write(buffer_.data(), buffer_.size())) {
    runtimeError(console_, kDiskWriteError, "can't write <" + name_ + ">: " + reason());
  }
  buffer_.clear();
}

void LineWriter::close() {
  flush();
  if (!file_.close()) {
    runtimeError(console_, kDiskWriteError, "can't close <" + name_ + ">: " + reason());
  }
}

}  // namespace ormiva
