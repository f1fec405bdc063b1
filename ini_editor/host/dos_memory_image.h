#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "rewrite/dos_memory.h"

namespace ormiva {

/// A simulated 1 MiB real-mode memory image. Addresses wrap at 1 MiB as on an 8086, so no
/// segment:offset pair reaches outside the image.
class DosMemoryImage : public RealModeMemory {
 public:
  static constexpr std::uint32_t kSize = 1024 * 1024;

  DosMemoryImage() : bytes_(kSize, 0) {}

  std::uint8_t readByte(std::uint16_t segment, std::uint16_t offset) override;
  std::uint16_t readWord(std::uint16_t segment, std::uint16_t offset) override;
  std::vector<std::uint8_t> readBlock(std::uint16_t segment, std::uint32_t size) override;
  void writeBlock(std::uint16_t segment, std::span<const std::uint8_t> bytes) override;

  /// Stores `value` at `segment`:`offset`.
  void writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  /// Stores `value` little-endian at `segment`:`offset`.
  void writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
  /// Points interrupt vector `number` at `segment`:`offset`.
  void setInterruptVector(std::uint8_t number, std::uint16_t segment, std::uint16_t offset);
  /// Writes a memory control block at `paragraph` describing the `paragraphs` paragraphs after it.
  void writeMemoryControlBlock(std::uint16_t paragraph, char signature, std::uint16_t owner,
                               std::uint16_t paragraphs);

  /// The whole image, for comparing before and after.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  static std::uint32_t linear(std::uint16_t segment, std::uint32_t offset) {
    return (static_cast<std::uint32_t>(segment) * 16 + offset) % kSize;
  }
  std::vector<std::uint8_t> bytes_;
};

/// Where a laid-out command interpreter and its environment block lie in an image.
struct ShellLayout {
  std::uint16_t psp = 0x0101;                ///< the interpreter's program segment (its PSP)
  std::uint16_t programParagraphs = 0x0100;  ///< size of the interpreter's own block
  std::uint16_t environment = 0x0202;        ///< segment of the environment block
  std::uint16_t environmentParagraphs = 2;   ///< size of the environment block
  bool recordedInPsp = true;  ///< environment's segment at PSP offset 2Ch; otherwise 0 there
};

/// The usual layout: the environment block of `environmentParagraphs` paragraphs directly after
/// the interpreter's block, recorded in the PSP or not.
ShellLayout adjacentShellLayout(std::uint16_t environmentParagraphs, bool recordedInPsp);

/// Lays out in `image` interrupt vector 2Eh pointing at the interpreter, its memory control block
/// and PSP, the environment block's memory control block (owned by the interpreter) holding
/// `contents` followed by zeros, and a last free block after the environment. False, with
/// nothing laid out, when `contents` does not fit the environment block.
bool layOutShell(DosMemoryImage& image, const ShellLayout& layout, std::string_view contents);

}  // namespace ormiva
