#include "host/shell_env_host.h"

#include <charconv>
#include <vector>

#include "host/dos_memory_image.h"
#include "rewrite/env_block.h"
#include "rewrite/shell_env.h"

namespace ormiva {
namespace {

/// The file's lines as environment strings, each with its zero byte, and the final zero byte.
/// Empty lines are left out: in the block an empty string would end the environment. A CR before
/// the line end is dropped, so a file saved with DOS line ends loads the same.
std::string blockContents(std::string_view file) {
  std::string contents;
  while (!file.empty()) {
    std::size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty())
      continue;
    contents += line;
    contents += '\0';
  }
  contents += '\0';
  return contents;
}

/// The block's strings, one a line, in block order.
std::string fileContents(const std::vector<std::uint8_t>& block) {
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

}  // namespace

std::uint32_t shellEnvironmentSize(std::string_view text) {
  std::uint32_t size = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, size);
  if (error != std::errc() || stop != end || size == 0 || size > kDefaultShellEnvironmentSize)
    return kDefaultShellEnvironmentSize;
  return (size + 15) / 16 * 16;
}

HostShellEnvironment::HostShellEnvironment(std::unique_ptr<ShellEnvFiles> files, std::string path,
                                           std::uint32_t size)
    : files_(std::move(files)), path_(std::move(path)), size_(size) {}

bool HostShellEnvironment::setVariable(const ShortText& name, const ShortText& value) {
  // A zero byte would split a string in the block and so turn into a line break in the file.
  if (holdsZeroByte(name.view()) || holdsZeroByte(value.view()))
    return false;
  std::optional<std::string> file = files_->read(path_);
  if (!file || holdsZeroByte(*file))
    return false;
  DosMemoryImage image;
  auto paragraphs = static_cast<std::uint16_t>(size_ / 16);
  if (!layOutShell(image, adjacentShellLayout(paragraphs, true), blockContents(*file)))
    return false;
  EnvironmentBlock block = locateShellEnvironment(image);
  if (!setShellVariable(image, block, name, value))
    return false;
  std::string updated = fileContents(image.readBlock(block.segment, block.size));
  return updated == *file || files_->replace(path_, updated);
}

}  // namespace ormiva
