#include "tavlin_driver.h"

#include "file_conversions.h"
#include "gri_reader.h"
#include "program_exit.h"
#include "version.h"

namespace tavlin {

std::string bannerLine() {
  return "Tavlin  V" + std::to_string(kMajorVersion) + "." + std::string(kMinorVersion) +
         std::string(kReleaseDate) + "\n";
}

std::string usageLine() {
  return "Usage: tavlin [/c|/d] [/s] <GRP-File> <GRI-File>\n";
}

void runTavlin(std::span<const std::string> args, FileSystem& files, const Clock& clock,
               std::ostream& console) {
  const std::size_t count = args.size();
  if (count < 3 || count > 5) {
    console << bannerLine() << usageLine();
    endProgram(kExitUsage);
  }
  const bool commandSections = equalsIgnoreCase(args[1], "/s");
  // One argument after the GRI file name keeps the banner quiet.
  if (count != (commandSections ? 5u : 4u)) {
    console << bannerLine();
  }
  if (commandSections && count == 3) {
    // "/s" with a single file name: the GRI file name is missing.
    console << usageLine();
    endProgram(kExitUsage);
  }
  const std::string& grpName = args[commandSections ? 2 : 1];
  const std::string& griName = args[commandSections ? 3 : 2];
  if (equalsIgnoreCase(args[0], "/c")) {
    createGroupFile(files, grpName, griName, commandSections, console);
  } else if (equalsIgnoreCase(args[0], "/d")) {
    decompileGroupFile(files, grpName, griName, commandSections, clock, console);
  } else {
    console << usageLine();
    endProgram(kExitUsage);
  }
}

}  // namespace tavlin
