#include "rewrite/shell_env.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/text_functions.h"

namespace ormiva {
namespace {

/// Offset of the zero byte that ends the string at `start`; `block.size()` when it runs off the
/// block's end.
std::size_t stringEnd(std::span<const std::uint8_t> block, std::size_t start) {
  while (start < block.size() && block[start] != 0)
    ++start;
  return start;
}

}  // namespace

long findVariable(std::span<const std::uint8_t> block, ShortText& name) {
  name = upperCase(name.view());
  if (name.empty() || name[name.size() - 1] != '=')
    name += '=';
  std::size_t position = 0;
  while (position < block.size() && block[position] != 0) {
    std::size_t end = stringEnd(block, position);
    std::string_view text(reinterpret_cast<const char*>(block.data()) + position, end - position);
    if (text.size() >= name.size() && equalsIgnoringCase(text.substr(0, name.size()), name.view()))
      return static_cast<long>(position);
    position = end + 1;
  }
  return -1;
}

std::uint32_t usedLength(std::span<const std::uint8_t> block) {
  std::size_t position = 0;
  while (position < block.size() && block[position] != 0)
    position = stringEnd(block, position) + 1;
  return static_cast<std::uint32_t>(std::min(position, block.size()));
}

bool setShellVariable(RealModeMemory& memory, const EnvironmentBlock& block, const ShortText& name,
                      const ShortText& value) {
  if (block.segment == 0 || name.empty())
    return false;
  std::vector<std::uint8_t> bytes = memory.readBlock(block.segment, block.size);
  ShortText key = name;
  long found = findVariable(bytes, key);
  // A 255-character name has no room left for its "=".
  if (key[key.size() - 1] != '=')
    return false;
  std::size_t used = usedLength(bytes);
  // Without a final empty string the block's contents cannot be trusted to edit.
  if (used >= bytes.size())
    return false;
  std::size_t need = key.size() + value.size();
  std::size_t old = 0;
  std::size_t fresh = 1;
  std::size_t position = 0;
  std::size_t end = 0;
  if (found >= 0) {
    position = static_cast<std::size_t>(found);
    end = stringEnd(bytes, position);
    old = end - position;
    fresh = 0;
  }
  // Admits exactly what leaves every string, its zero byte and the final zero inside the block.
  if (!value.empty() && used + need + fresh >= bytes.size() + old)
    return false;
  if (found >= 0) {
    std::copy(bytes.begin() + static_cast<long>(end + 1), bytes.begin() + static_cast<long>(used),
              bytes.begin() + static_cast<long>(position));
    used = used - old - 1;
  }
  if (!value.empty()) {
    std::copy(key.str().begin(), key.str().end(), bytes.begin() + static_cast<long>(used));
    std::copy(value.str().begin(), value.str().end(),
              bytes.begin() + static_cast<long>(used + key.size()));
    used += need;
  }
  std::fill(bytes.begin() + static_cast<long>(used), bytes.end(), std::uint8_t{0});
  memory.writeBlock(block.segment, bytes);
  return true;
}

}  // namespace ormiva
