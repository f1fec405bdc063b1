#include "base/text_file.h"

#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/program_exit.h"
#include "base/short_text.h"

namespace ormiva {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kCtrlZ = '\x1a';

std::string reason() {
  return platform::reasonText(errno);
}

bool endsLine(char c) {
  return c == '\r' || c == '\n' || c == kCtrlZ;
}

// The first CR, LF or Ctrl-Z in [from, to), or `to`; sixteen bytes at a time where the processor
// allows it, since this scan is most of the work of copying a large INI file.
const char* findLineEnd(const char* from, const char* to) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  while (to - from >= 16) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)),
                                _mm_cmpeq_epi8(chunk, ctrlZ));
    int mask = _mm_movemask_epi8(hits);
    if (mask != 0)
      return from + __builtin_ctz(static_cast<unsigned>(mask));
    from += 16;
  }
#endif
  while (from < to && !endsLine(*from))
    ++from;
  return from;
}

}  // namespace

LineReader::LineReader(platform::ReadableFile& file, std::string name, Console& console,
                       LongLines longLines)
    : file_(file),
      name_(std::move(name)),
      console_(console),
      longLines_(longLines),
      buffer_(kBufferSize) {}

bool LineReader::fill() {
  if (atEnd_)
    return false;
  long count = file_.read(buffer_.data(), buffer_.size());
  if (count < 0) {
    runtimeError(console_, kDiskReadError, "can't read <" + name_ + ">", reason());
  }
  position_ = 0;
  end_ = static_cast<std::size_t>(count);
  if (count == 0)
    atEnd_ = true;
  return count > 0;
}

void LineReader::close() {
  if (!file_.close()) {
    runtimeError(console_, kDiskWriteError, "can't close <" + name_ + ">", reason());
  }
}

bool LineReader::readLine(std::string& line) {
  // Most lines lie whole in the buffer: take them in one piece.
  if (position_ < end_ && !skipLf_) {
    const char* data = buffer_.data();
    const char* start = data + position_;
    const char* stop = findLineEnd(start, data + end_);
    const std::size_t length = static_cast<std::size_t>(stop - start);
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

bool LineReader::readLineInPieces(std::string& line) {
  line.clear();
  lastLineCut_ = false;
  const std::size_t limit =
      longLines_ == LongLines::Cut ? ShortText::kMaxLength : kMaxIniLineLength;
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
    const char* data = buffer_.data();
    const std::size_t stop =
        static_cast<std::size_t>(findLineEnd(data + position_, data + end_) - data);
    if (stop > position_)
      sawAnything = true;
    std::size_t take = stop - position_;
    if (line.size() + take > limit) {
      if (longLines_ == LongLines::Keep) {
        runtimeError(console_, kLineTooLong, "a line of <" + name_ + "> is longer than 1 MiB");
      }
      take = limit - line.size();
      lastLineCut_ = true;
    }
    line.append(data + position_, take);
    position_ = stop;
    if (stop == end_)
      continue;
    const char terminator = data[stop];
    if (terminator == kCtrlZ) {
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
      buffer_(std::make_unique<char[]>(kWriteBufferSize)) {}

void LineWriter::writeSlow(std::string_view text) {
  flush();
  if (text.size() >= kWriteBufferSize) {
    if (!file_.write(text.data(), text.size())) {
      runtimeError(console_, kDiskWriteError, "can't write <" + name_ + ">", reason());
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
    runtimeError(console_, kDiskWriteError, "can't write <" + name_ + ">", reason());
  }
  used_ = 0;
}

void LineWriter::close() {
  flush();
  // A flush that fails is a write that failed: the data may never reach the disk.
  if (!file_.sync())
    runtimeError(console_, kDiskWriteError, "can't write <" + name_ + ">", reason());
  if (!file_.close()) {
    runtimeError(console_, kDiskWriteError, "can't close <" + name_ + ">", reason());
  }
}

}  // namespace ormiva
