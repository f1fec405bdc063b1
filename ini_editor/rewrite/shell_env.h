#pragma once
#include <cstdint>
#include <span>

#include "base/short_text.h"
#include "rewrite/dos_memory.h"
#include "rewrite/env_block.h"

namespace ormiva {

/// Offset of the string of variable `name` in the environment `block`, whatever the letter case of
/// its name there; -1 when there is none. `name` is changed to its search form: upper case,
/// ending with one "=".
long findVariable(std::span<const std::uint8_t> block, ShortText& name);

/// Offset of the empty string that ends the environment `block`; `block.size()` when the block
/// holds no such end.
std::uint32_t usedLength(std::span<const std::uint8_t> block);

/// Sets `name` (upper-cased) to `value` as the last string of `block`, or removes it when `value`
/// is empty; the free space after the strings is zeroed. True when the block now holds what was
/// asked; false, with nothing written, when no block was found, the name is empty or there is no
/// room.
bool setShellVariable(RealModeMemory& memory, const EnvironmentBlock& block, const ShortText& name,
                      const ShortText& value);

}  // namespace ormiva
