#include "create_group.h"

#include <cstring>
#include <istream>
#include <new>
#include <optional>
#include <vector>

#include "gri_reader.h"
#include "group_layout.h"
#include "posix_file.h"
#include "program_exit.h"

namespace tavlin {

namespace {

GroupInfo readGriFile(const std::string& griName, bool commandSections, std::ostream& console) {
  InputFile gri(griName);
  if (!gri.isOpen()) {
    console << "Can't open GRI-File\n";
    endProgram(kExitCannotOpenInput);
  }
  std::istream in(&gri);
  GroupInfo group = readGroupInfo(in, commandSections, console);
  if (gri.error() != 0) {
    // A group built from part of the file would silently lose the rest.
    console << "Can't read GRI-File <" << griName << ">: " << std::strerror(gri.error()) << "\n";
    endProgram(kExitCannotOpenInput);
  }
  return group;
}

std::vector<std::uint8_t> layOut(const GroupInfo& group, std::ostream& console) {
  std::optional<std::vector<std::uint8_t>> image;
  try {
    image = layOutGroup(group);
  } catch (const std::bad_alloc&) {
    image.reset();
  }
  if (!image) {
    console << "Not enough memory to create GRP file\n";
    endProgram(kExitOutOfMemory);
  }
  return std::move(*image);
}

}  // namespace

void createGroup(const std::string& grpName, const std::string& griName, bool commandSections,
                 std::ostream& console) {
  const GroupInfo group = readGriFile(griName, commandSections, console);
  const std::vector<std::uint8_t> image = layOut(group, console);

  // The oldest backup is kept: the rename fails when the backup exists, and the GRP file is
  // then simply overwritten. Its outcome is not looked at. A folder is no old group: moving it
  // aside would hide the user's files under another name ("out/" would become "outb").
  if (!grpName.empty() && !isFolder(grpName)) {
    std::string backupName = grpName;
    backupName.back() = 'b';
    renameNoReplace(grpName, backupName);
  }

  OutputFile grp(grpName);
  if (!grp.isOpen()) {
    console << "Can't create outfile <" << grpName << ">\n";
    endProgram(kExitCannotCreateGroup);
  }
  const bool written = grp.writeAll(image);
  // Blocks stored by the write, then the flush result: "10" when all went well.
  console << (written ? "1" : "0") << (written ? "0" : "-1");
  const bool closed = grp.close();
  if (!written || !closed) {
    console << "\nCan't write outfile <" << grpName << ">: " << std::strerror(grp.error()) << "\n";
    endProgram(kExitCannotCreateGroup);
  }
}

}  // namespace tavlin
