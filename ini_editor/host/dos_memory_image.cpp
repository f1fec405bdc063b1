/*
 * Simulates real-mode memory as a flat byte array and lays out in it the blocks of a command
 * interpreter, as code reading DOS structures expects to find them. Reads and writes turn
 * segment:offset into an array index through linear, which wraps at the image size. layOutShell
 * builds on the word and byte writers, so its interrupt vector, control blocks and PSP fields are
 * stored little-endian.
 */
#include "host/dos_memory_image.h"

#include <algorithm>

namespace ormiva {

std::uint8_t DosMemoryImage::readByte(std::uint16_t segment, std::uint16_t offset) {
  return bytes_[linear(segment, offset)];
}

std::uint16_t DosMemoryImage::readWord(std::uint16_t segment, std::uint16_t offset) {
  auto low = bytes_[linear(segment, offset)];
  // The sum is 32 bits wide, so a word at offset FFFFh takes its high byte from just past the 64
  // KiB segment, not from offset 0.
  auto high = bytes_[linear(segment, offset + 1u)];
  return static_cast<std::uint16_t>(low | (high << 8));
}

std::vector<std::uint8_t> DosMemoryImage::readBlock(std::uint16_t segment, std::uint32_t size) {
  std::vector<std::uint8_t> block(size);
  for (std::uint32_t i = 0; i < size; ++i)
    block[i] = bytes_[linear(segment, i)];
  return block;
}

void DosMemoryImage::writeBlock(std::uint16_t segment, std::span<const std::uint8_t> bytes) {
  for (std::uint32_t i = 0; i < bytes.size(); ++i)
    bytes_[linear(segment, i)] = bytes[i];
}

void DosMemoryImage::writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  bytes_[linear(segment, offset)] = value;
}

void DosMemoryImage::writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  bytes_[linear(segment, offset)] = static_cast<std::uint8_t>(value & 0xFF);
  bytes_[linear(segment, offset + 1u)] = static_cast<std::uint8_t>(value >> 8);
}

void DosMemoryImage::setInterruptVector(std::uint8_t number, std::uint16_t segment,
                                        std::uint16_t offset) {
  // Each vector is offset word, then segment word.
  writeWord(0, static_cast<std::uint16_t>(number * 4), offset);
  // Vector 2Eh, for example, has its offset word at 0:00B8h and its segment word at 0:00BAh.
  writeWord(0, static_cast<std::uint16_t>(number * 4 + 2), segment);
}

void DosMemoryImage::writeMemoryControlBlock(std::uint16_t paragraph, char signature,
                                             std::uint16_t owner, std::uint16_t paragraphs) {
  writeByte(paragraph, 0, static_cast<std::uint8_t>(signature));
  writeWord(paragraph, 1, owner);
  writeWord(paragraph, 3, paragraphs);
}

ShellLayout adjacentShellLayout(std::uint16_t environmentParagraphs, bool recordedInPsp) {
  ShellLayout layout;
  // The one extra paragraph is the environment's own control block: 0101h + 0100h + 1 gives 0202h,
  // with the block header at 0201h.
  layout.environment = static_cast<std::uint16_t>(layout.psp + layout.programParagraphs + 1);
  layout.environmentParagraphs = environmentParagraphs;
  layout.recordedInPsp = recordedInPsp;
  return layout;
}

bool layOutShell(DosMemoryImage& image, const ShellLayout& layout, std::string_view contents) {
  std::uint32_t blockSize = layout.environmentParagraphs * 16u;
  // This test comes before the first write, so a refusal leaves the image untouched.
  if (contents.size() > blockSize)
    return false;
  image.setInterruptVector(0x2E, layout.psp, 0x0100);
  image.writeMemoryControlBlock(static_cast<std::uint16_t>(layout.psp - 1), 'M', layout.psp,
                                layout.programParagraphs);
  // A PSP begins with INT 20h, as DOS lays it out.
  image.writeByte(layout.psp, 0, 0xCD);
  image.writeByte(layout.psp, 1, 0x20);
  image.writeWord(layout.psp, 0x2C, layout.recordedInPsp ? layout.environment : 0);
  image.writeMemoryControlBlock(static_cast<std::uint16_t>(layout.environment - 1), 'M', layout.psp,
                                layout.environmentParagraphs);
  std::vector<std::uint8_t> block(blockSize, 0);
  std::ranges::copy(contents, block.begin());
  image.writeBlock(layout.environment, block);
  auto freeBlock = static_cast<std::uint16_t>(layout.environment + layout.environmentParagraphs);
  // The size makes the block end at paragraph 9FFFh, just below 640 KiB: a header at 0204h gets
  // 9DFBh paragraphs. 'Z' marks the end of the chain and owner 0 a free block.
  image.writeMemoryControlBlock(freeBlock, 'Z', 0, static_cast<std::uint16_t>(0x9FFF - freeBlock));
  return true;
}

}  // namespace ormiva
