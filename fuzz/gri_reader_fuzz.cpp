// Reads fuzzer-chosen bytes as a GRI file (the first byte's low bits choose /s, --strict and
// --utf8) and lays the group out as a GRP image; an image that comes out must decompile again,
// and creating the group over that image, icons kept, must still fit 65535 bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "exit_codes.h"
#include "gri_reader.h"
#include "group_decompiler.h"
#include "group_layout.h"
#include "kept_icons.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream console;
  tavlin::GriOptions options;
  options.commandSections = size > 0 && (data[0] & 1);
  options.strict = size > 0 && (data[0] & 2);
  options.codePage = size > 0 && (data[0] & 4) ? 1252 : 0;
  tavlin::GroupInfo group;
  try {
    group = tavlin::readGroupInfo(in, options, console);
  } catch (const tavlin::ProgramExit&) {
    return 0;  // --strict or the code page refused the text
  }
  auto image = tavlin::layOutGroup(group);
  if (image) {
    if (image->size() > 65535)
      __builtin_trap();
    std::ostringstream gri;
    tavlin::DecompileOptions decompile;
    decompile.codePage = options.codePage;
    tavlin::decompileImage(*image, decompile, gri, console);
    tavlin::keepOldIcons(group, *image);
    auto again = tavlin::layOutGroupWithIcons(group);
    if (!again || again->bytes.size() > 65535)
      __builtin_trap();
  }
  return 0;
}
