#include "file_conversions.h"

#include <cstring>
#include <istream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "gri_reader.h"
#include "group_format.h"
#include "group_layout.h"
#include "kept_icons.h"
#include "program_exit.h"

namespace tavlin {

namespace {

/// The item table may reach 34 + 2 × 65535 bytes; everything else lies within 65535 + 255.
constexpr std::size_t kReachableBytes = kGroupHeaderSize + 2 * 65535;

std::vector<std::uint8_t> readGroupImage(FileSystem& files, const std::string& grpName,
                                         std::ostream& console) {
  InputFile grp(files, grpName);
  if (!grp.isOpen()) {
    console << "Can't open inputfile <" << grpName << ">\n";
    endProgram(kExitCannotOpenInput);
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

GroupInfo readGriFile(FileSystem& files, const std::string& griName, const GriOptions& options,
                      std::ostream& console) {
  InputFile gri(files, griName);
  if (!gri.isOpen()) {
    console << "Can't open GRI-File\n";
    endProgram(kExitCannotOpenInput);
  }
  std::istream in(&gri);
  GroupInfo group = readGroupInfo(in, options, console);
  if (gri.error() != 0) {
    // A group built from part of the file would silently lose the rest.
    console << "Can't read GRI-File <" << griName << ">: " << std::strerror(gri.error()) << "\n";
    endProgram(kExitCannotOpenInput);
  }
  if (group.notText) {
    // Most likely the two names were swapped: the group must not be read as text.
    console << "Can't read GRI-File <" << griName << ">: not a GRI text file\n";
    endProgram(kExitCannotOpenInput);
  }
  return group;
}

/// The group that creating replaces, when decompiling would read it; empty otherwise.
std::vector<std::uint8_t> groupBeingReplaced(FileSystem& files, const std::string& grpName) {
  InputFile grp(files, grpName);
  if (!grp.isOpen()) {
    return {};
  }
  std::vector<std::uint8_t> image = grp.readUpTo(kReachableBytes);
  if (grp.error() != 0 || checkGroupHeader(image) != HeaderCheck::Valid) {
    return {};
  }
  return image;
}

std::vector<std::uint8_t> layOut(const GroupInfo& group, std::ostream& console) {
  std::optional<LaidOutGroup> image;
  try {
    image = layOutGroupWithIcons(group);
  } catch (const std::bad_alloc&) {
    image.reset();
  }
  if (!image) {
    console << "Not enough memory to create GRP file\n";
    endProgram(kExitOutOfMemory);
  }
  if (const std::size_t lost = image->iconsLeftOut; lost != 0) {
    console << "Warning: " << lost << (lost == 1 ? " item lost its icon" : " items lost their icon")
            << ": the group would not fit 65535 bytes\n";
  }
  return std::move(image->bytes);
}

}  // namespace

void decompileGroupFile(FileSystem& files, const std::string& grpName, const std::string& griName,
                        bool commandSections, const Clock& clock, std::ostream& console,
                        const TextOptions& text) {
  const std::vector<std::uint8_t> image = readGroupImage(files, grpName, console);
  const DecompileOptions options{grpName, commandSections, clock(), text.codePage};
  if (options.codePage != 0) {
    // A dry run finds a text that the code page does not define before the GRI file is touched.
    std::ostream nowhere(nullptr);
    if (const auto fault = decompileImage(image, options, nowhere, nowhere)) {
      console << griErrorLine(griName, fault->line,
                              "Text not in code page " + std::to_string(options.codePage),
                              fault->section)
              << "\n";
      endProgram(kExitBadText);
    }
  }

  OutputFile gri(files, griName);
  if (!gri.isOpen()) {
    console << "Can't create outputfile <" << griName << ">\n";
    endProgram(kExitCannotWriteInfo);
  }
  std::ostream out(&gri);
  decompileImage(image, options, out, console);
  out.flush();
  if (!gri.close()) {
    console << "Can't write outputfile <" << griName << ">: " << std::strerror(gri.error()) << "\n";
    endProgram(kExitCannotWriteInfo);
  }
}

void createGroupFile(FileSystem& files, const std::string& grpName, const std::string& griName,
                     bool commandSections, std::ostream& console, const TextOptions& text) {
  GroupInfo group =
      readGriFile(files, griName, {commandSections, text.strict, text.codePage, griName}, console);
  // The old group is read before anything is written, so its icon images are kept.
  const std::vector<std::uint8_t> oldGroup = groupBeingReplaced(files, grpName);
  if (!oldGroup.empty()) {
    keepOldIcons(group, oldGroup);
  }
  const std::vector<std::uint8_t> image = layOut(group, console);

  // The oldest backup is kept: the rename fails when the backup exists, and the GRP file is
  // then simply overwritten. Its outcome is not looked at. A folder is no old group: moving it
  // aside would hide the user's files under another name ("out/" would become "outb").
  if (!grpName.empty() && !files.isFolder(grpName)) {
    std::string backupName = grpName;
    backupName.back() = 'b';
    files.renameNoReplace(grpName, backupName);
  }

  OutputFile grp(files, grpName);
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
