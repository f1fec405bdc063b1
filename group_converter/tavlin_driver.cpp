#include "tavlin_driver.h"

#include "dos_names.h"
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
               std::ostream& console, std::string_view dosDrives) {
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
  const bool creating = equalsIgnoreCase(args[0], "/c");
  if (!creating && !equalsIgnoreCase(args[0], "/d")) {
    console << usageLine();
    endProgram(kExitUsage);
  }
  const DriveList drives = readDriveList(dosDrives);
  if (drives.wrongEntry) {
    console << "Invalid DOS_DRIVES entry <" << *drives.wrongEntry << ">\n";
    endProgram(kExitUsage);
  }
  if (creating) {
    createGroupFile(files, drives.folders, grpName, griName, commandSections, console);
  } else {
    decompileGroupFile(files, drives.folders, grpName, griName, commandSections, clock, console);
  }
}

}  // namespace tavlin
