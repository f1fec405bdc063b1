// Decompiles fuzzer-chosen bytes as a GRP file, with and without command-named sections.
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>

#include "group_decompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ostringstream gri;
  std::ostringstream console;
  tavlin::DecompileOptions options;
  options.sourceName = "FUZZ.GRP";
  options.commandSections = size % 2 == 1;
  tavlin::decompileImage(std::span<const std::uint8_t>(data, size), options, gri, console);
  return 0;
}
