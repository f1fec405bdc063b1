#include "host/shell_env_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "base/new_file_naming.h"
#include "base/text_file.h"
#include "host/dos_memory_image.h"
#include "platform/file_replacement.h"
#include "rewrite/env_block.h"
#include "rewrite/shell_env.h"

namespace ormiva {
namespace {

/// The lines of an environment file, without the empty ones: in the block an empty string would
/// end the environment.
struct EnvironmentLines {
  bool exists = false;
  std::vector<std::string> lines;
};

/// The lines of file `name`; nothing when it is there but can't be opened or closed. A missing
/// file has none.
std::optional<EnvironmentLines> readEnvironmentLines(platform::FileSystem& files, Console& console,
                                                     const std::string& name) {
  EnvironmentLines read;
  std::unique_ptr<platform::ReadableFile> file = files.openRead(name);
  if (!file) {
    if (errno == ENOENT || errno == ENOTDIR)
      return read;
    return std::nullopt;
  }
  read.exists = true;
  LineReader reader(*file, name, console, LongLines::Keep);
  std::string line;
  while (reader.readLine(line)) {
    if (!line.empty())
      read.lines.push_back(line);
  }
  if (!file->close())
    return std::nullopt;
  return read;
}

/// The lines as environment strings, each with its zero byte, and the final zero byte.
std::string blockContents(const std::vector<std::string>& lines) {
  std::string contents;
  for (const std::string& line : lines) {
    contents += line;
    contents += '\0';
  }
  contents += '\0';
  return contents;
}

/// The lines as the file holds them, one a line.
std::string fileContents(const std::vector<std::string>& lines) {
  std::string file;
  for (const std::string& line : lines)
    file.append(line).append("\n");
  return file;
}

/// The block's strings, one a line, in block order.
std::string blockFileContents(const std::vector<std::uint8_t>& block) {
  std::string file;
  std::size_t position = 0;
  while (position < block.size() && block[position] != 0) {
    while (position < block.size() && block[position] != 0)
      file += static_cast<char>(block[position++]);
    file += '\n';
    ++position;
  }
  return file;
}

bool holdsZeroByte(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

/// Replaces file `target` with `contents` through a new file beside it, flushed to the disk and
/// renamed over it, with the old file's attributes when `existed`; false, with the old file whole
/// and the new one gone, when any step fails.
bool replaceFile(platform::FileSystem& files, const std::string& target, bool existed,
                 const std::string& contents) {
  platform::FileReplacement replacement(files, target, newFileNaming());
  platform::WritableFile* file = replacement.createNewFile();
  if (!file)
    return false;
  bool ok = (!existed || replacement.copyAttributesFrom(target)) &&
            file->write(contents.data(), contents.size()) && file->sync();
  ok = replacement.closeNewFile() && ok;
  // A failure up to here rolls back: the new file is removed.
  if (!ok || !replacement.putInPlace(true))
    return false;
  replacement.finish();
  return replacement.flushFolder();
}

}  // namespace

std::uint32_t shellEnvironmentSize(std::string_view text) {
  std::uint32_t size = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, size);
  if (error != std::errc() || stop != end || size == 0 || size > kDefaultShellEnvironmentSize)
    return kDefaultShellEnvironmentSize;
  return (size + 15) / 16 * 16;
}

ShellEnvironmentFile::ShellEnvironmentFile(platform::FileSystem& files, Console& console,
                                           std::string path, std::uint32_t size,
                                           std::shared_ptr<platform::LockSet> locks, int lockWait)
    : files_(files),
      console_(console),
      path_(std::move(path)),
      size_(size),
      locks_(std::move(locks)),
      lockWait_(lockWait) {}

std::unique_ptr<InterpreterEnvironment> ShellEnvironmentFile::dryRunCopy(
    platform::FileSystem& files) {
  return std::make_unique<ShellEnvironmentFile>(files, console_, path_, size_, locks_, lockWait_);
}

std::unique_ptr<InterpreterEnvironment> ShellEnvironmentFile::reportingTo(Console& console) {
  return std::make_unique<ShellEnvironmentFile>(files_, console, path_, size_, locks_, lockWait_);
}

bool ShellEnvironmentFile::setVariable(const ShortText& name, const ShortText& value) {
  // A zero byte would split a string in the block and so turn into a line break in the file.
  if (holdsZeroByte(name.view()) || holdsZeroByte(value.view()))
    return false;
  std::string target = files_.finalTarget(path_);
  std::optional<platform::LockSet::Hold> hold = locks_->take(files_, target, lockWait_);
  if (!hold)
    return false;
  // Under the lock: the link may lead elsewhere by now (held again where it does not).
  target = files_.finalTarget(path_);
  std::optional<platform::LockSet::Hold> again = locks_->take(files_, target, lockWait_);
  if (!again)
    return false;
  // Leftovers of killed runs: the file itself is always whole, so they only go.
  if (auto leftovers = platform::findLeftovers(files_, target, newFileNaming())) {
    for (const std::string& name : *leftovers)
      files_.remove(name);
  }
  std::optional<EnvironmentLines> file = readEnvironmentLines(files_, console_, target);
  if (!file || std::any_of(file->lines.begin(), file->lines.end(), holdsZeroByte))
    return false;
  DosMemoryImage image;
  auto paragraphs = static_cast<std::uint16_t>(size_ / 16);
  if (!layOutShell(image, adjacentShellLayout(paragraphs, true), blockContents(file->lines)))
    return false;
  EnvironmentBlock block = locateShellEnvironment(image);
  if (!setShellVariable(image, block, name, value))
    return false;
  std::string updated = blockFileContents(image.readBlock(block.segment, block.size));
  return updated == fileContents(file->lines) || replaceFile(files_, target, file->exists, updated);
}

}  // namespace ormiva
