// Reads fuzzer-chosen bytes as a GRI file and lays the group out as a GRP image; an image that
// comes out must decompile again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "gri_reader.h"
#include "group_decompiler.h"
#include "group_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream console;
  const bool commandSections = size > 0 && (data[0] & 1);
  tavlin::GroupInfo group = tavlin::readGroupInfo(in, commandSections, console);
  auto image = tavlin::layOutGroup(group);
  if (image) {
    if (image->size() > 65535) __builtin_trap();
    std::ostringstream gri;
    tavlin::decompileImage(*image, tavlin::DecompileOptions{}, gri, console);
  }
  return 0;
}
