#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace ormiva {

/// The real-mode memory reads and writes that finding and editing the command interpreter's
/// environment needs, and nothing more. Abstract so the search can run on a simulated image.
class RealModeMemory {
 public:
  virtual ~RealModeMemory() = default;
  /// The byte at `segment`:`offset`.
  virtual std::uint8_t readByte(std::uint16_t segment, std::uint16_t offset) = 0;
  /// The little-endian 16-bit word at `segment`:`offset`.
  virtual std::uint16_t readWord(std::uint16_t segment, std::uint16_t offset) = 0;
  /// The `size` bytes that begin at `segment`:0.
  virtual std::vector<std::uint8_t> readBlock(std::uint16_t segment, std::uint32_t size) = 0;
  /// Writes `bytes` from `segment`:0 on.
  virtual void writeBlock(std::uint16_t segment, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace ormiva
