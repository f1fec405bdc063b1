#include "file_conversions.h"

#include <cstring>
#include <istream>
#include <new>
#include <optional>
#include <vector>

#include "dos_names.h"
#include "gri_reader.h"
#include "group_format.h"
#include "group_layout.h"
#include "program_exit.h"

namespace tavlin {

namespace {

/// The item table may reach 34 + 2 × 65535 bytes; everything else lies within 65535 + 255.
constexpr std::size_t kReachableBytes = kGroupHeaderSize + 2 * 65535;

// Each file's message when it can't be opened or created; an ambiguous name gets it too.

[[noreturn]] void cannotOpenGrp(std::ostream& console, const std::string& grpName) {
  console << "Can't open inputfile <" << grpName << ">\n";
  endProgram(kExitCannotOpenInput);
}

[[noreturn]] void cannotOpenGri(std::ostream& console) {
  console << "Can't open GRI-File\n";
  endProgram(kExitCannotOpenInput);
}

[[noreturn]] void cannotCreateGri(std::ostream& console, const std::string& griName) {
  console << "Can't create outputfile <" << griName << ">\n";
  endProgram(kExitCannotWriteInfo);
}

[[noreturn]] void cannotCreateGrp(std::ostream& console, const std::string& grpName) {
  console << "Can't create outfile <" << grpName << ">\n";
  endProgram(kExitCannotCreateGroup);
}

std::vector<std::uint8_t> readGroupImage(FileSystem& files, const DriveFolders& drives,
                                         const std::string& grpName, std::ostream& console) {
  const std::optional<std::string> path = hostPath(files, drives, grpName);
  if (!path) {
    cannotOpenGrp(console, grpName);
  }
  InputFile grp(files, *path);
  if (!grp.isOpen()) {
    cannotOpenGrp(console, grpName);
  }
  std::vector<std::uint8_t> image = grp.readUpTo(kReachableBytes);
  // A header that could not be read whole is the header error; a failure further on is reported
  // with its reason rather than decompiling part of the group.
  if (grp.error() != 0 && image.size() >= kGroupHeaderSize) {
    console << "Can't read inputfile <" << grpName << ">: " << std::strerror(grp.error()) << "\n";
    endProgram(kExitCannotOpenInput);
  }
  switch (checkGroupHeader(image)) {
    case HeaderCheck::TooShort:
      console << "Inputfile error reading GRP Header\n";
      endProgram(kExitNotAGroup);
    case HeaderCheck::NotAGroup:
      console << "Invalid GRP file\n";
      endProgram(kExitNotAGroup);
    case HeaderCheck::Valid:
      break;
  }
  return image;
}

GroupInfo readGriFile(FileSystem& files, const DriveFolders& drives, const std::string& griName,
                      bool commandSections, std::ostream& console) {
  const std::optional<std::string> path = hostPath(files, drives, griName);
  if (!path) {
    cannotOpenGri(console);
  }
  InputFile gri(files, *path);
  if (!gri.isOpen()) {
    cannotOpenGri(console);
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

void decompileGroupFile(FileSystem& files, const DriveFolders& drives, const std::string& grpName,
                        const std::string& griName, bool commandSections, const Clock& clock,
                        std::ostream& console) {
  const std::vector<std::uint8_t> image = readGroupImage(files, drives, grpName, console);

  const std::optional<std::string> path = hostPath(files, drives, griName);
  if (!path) {
    cannotCreateGri(console, griName);
  }
  OutputFile gri(files, *path);
  if (!gri.isOpen()) {
    cannotCreateGri(console, griName);
  }
  std::ostream out(&gri);
  decompileImage(image, {grpName, commandSections, clock()}, out, console);
  out.flush();
  if (!gri.close()) {
    console << "Can't write outputfile <" << griName << ">: " << std::strerror(gri.error()) << "\n";
    endProgram(kExitCannotWriteInfo);
  }
}

void createGroupFile(FileSystem& files, const DriveFolders& drives, const std::string& grpName,
                     const std::string& griName, bool commandSections, std::ostream& console) {
  const GroupInfo group = readGriFile(files, drives, griName, commandSections, console);
  const std::vector<std::uint8_t> image = layOut(group, console);

  const std::optional<std::string> path = hostPath(files, drives, grpName);
  if (!path) {
    cannotCreateGrp(console, grpName);
  }
  // The oldest backup is kept: the rename fails when the backup exists, and the GRP file is
  // then simply overwritten. Its outcome is not looked at. A folder is no old group: moving it
  // aside would hide the user's files under another name ("out/" would become "outb"). The
  // backup is named after the file found, and an old one in another letter case counts (several
  // of them too: the oldest is among them).
  if (!path->empty() && !files.isFolder(*path)) {
    std::string backupName = *path;
    backupName.back() = 'b';
    if (const std::optional<std::string> backup = findIgnoringCase(files, backupName)) {
      files.renameNoReplace(*path, *backup);
    }
  }

  OutputFile grp(files, *path);
  if (!grp.isOpen()) {
    cannotCreateGrp(console, grpName);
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
