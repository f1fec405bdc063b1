#pragma once
#include <cstdint>

#include "rewrite/dos_memory.h"

namespace ormiva {

/// The command interpreter's environment block as found in memory.
struct EnvironmentBlock {
  std::uint16_t segment = 0;  ///< paragraph address of the block; 0 when none was found
  /// Size in bytes: 16 times its memory control block's paragraph count. Held in 32 bits, since
  /// 16 times a 16-bit paragraph count does not fit 16.
  std::uint32_t size = 0;
};

/// Finds the environment block of the command interpreter that serves interrupt 2Eh; `segment` is
/// 0 when the memory control blocks around it do not check out.
EnvironmentBlock locateShellEnvironment(RealModeMemory& memory);

}  // namespace ormiva
