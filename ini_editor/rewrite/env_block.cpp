#include "rewrite/env_block.h"

namespace ormiva {
namespace {

constexpr std::uint16_t kShellVectorSegment = 0x00BA;  // segment word of vector 2Eh
constexpr std::uint16_t kPspEnvironment = 0x2C;

/// True when the memory control block at `paragraph` is a non-last block owned by `owner`.
bool ownedBlock(RealModeMemory& memory, std::uint16_t paragraph, std::uint16_t owner) {
  return memory.readByte(paragraph, 0) == 'M' && memory.readWord(paragraph, 1) == owner;
}

}  // namespace

EnvironmentBlock locateShellEnvironment(RealModeMemory& memory) {
  EnvironmentBlock result;
  std::uint16_t psp = memory.readWord(0, kShellVectorSegment);
  auto pspBlock = static_cast<std::uint16_t>(psp - 1);
  if (!ownedBlock(memory, pspBlock, psp))
    return result;
  std::uint16_t environment = memory.readWord(psp, kPspEnvironment);
  if (environment == 0) {
    // Not recorded: the interpreter's environment is the block right after its own.
    auto next = static_cast<std::uint16_t>(psp + memory.readWord(pspBlock, 3));
    if (!ownedBlock(memory, next, psp))
      return result;
    environment = static_cast<std::uint16_t>(next + 1);
  }
  result.segment = environment;
  result.size = 16u * memory.readWord(static_cast<std::uint16_t>(environment - 1), 3);
  return result;
}

}  // namespace ormiva
