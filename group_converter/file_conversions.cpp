#include "file_conversions.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dos_names.h"
#include "file_replacement.h"
#include "gri_reader.h"
#include "group_format.h"
#include "group_layout.h"
#include "kept_icons.h"
#include "program_exit.h"

namespace tavlin {

namespace {

/// The item table may reach 34 + 2 × 65535 bytes; everything else lies within 65535 + 255.
constexpr std::size_t kReachableBytes = kGroupHeaderSize + 2 * 65535;

// Each input file's message when it can't be opened; an ambiguous name gets it too.

[[noreturn]] void cannotOpenGrp(std::ostream& console, const std::string& grpName) {
  console << "Can't open inputfile <" << grpName << ">\n";
  endProgram(kExitCannotOpenInput);
}

[[noreturn]] void cannotOpenGri(std::ostream& console) {
  console << "Can't open GRI-File\n";
  endProgram(kExitCannotOpenInput);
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
                      const GriOptions& options, std::ostream& console) {
  const std::optional<std::string> path = hostPath(files, drives, griName);
  if (!path) {
    cannotOpenGri(console);
  }
  InputFile gri(files, *path);
  if (!gri.isOpen()) {
    cannotOpenGri(console);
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
  if (!group.hasGroupSection) {
    // WIN.INI, an empty file: an empty or made-up group would replace the old one.
    console << "Can't read GRI-File <" << griName << ">: no [Group Info] section\n";
    endProgram(kExitCannotOpenInput);
  }
  if (group.looksLikeUtf8) {
    console << "GRI-File <" << griName << "> looks like UTF-8; give --utf8 to convert it\n";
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

/// How the messages of one direction name its output file, and its exit code.
struct OutputMessages {
  const char* fileWord;  ///< "outputfile" for the GRI file, "outfile" for the GRP file
  int exitCode;
};

constexpr OutputMessages kGriOutput{"outputfile", kExitCannotWriteInfo};
constexpr OutputMessages kGrpOutput{"outfile", kExitCannotCreateGroup};

/// Writes the "Can't create" line of `name`.
void reportCreateFailure(const std::string& name, OutputMessages messages, std::ostream& console) {
  console << "Can't create " << messages.fileWord << " <" << name << ">\n";
}

/// Ends the run with the "Can't create" line of `name` (an ambiguous name gets it too) and the
/// exit code of its direction.
[[noreturn]] void cannotCreate(const std::string& name, OutputMessages messages,
                               std::ostream& console) {
  reportCreateFailure(name, messages, console);
  endProgram(messages.exitCode);
}

/// Writes the "Can't write" line of `name` with the reason `error`.
void reportWriteFailure(const std::string& name, int error, OutputMessages messages,
                        std::ostream& console) {
  console << "Can't write " << messages.fileWord << " <" << name << ">: " << std::strerror(error)
          << "\n";
}

/// Where the output file `name`, found on the host as `path`, will be written, links followed; a
/// name that cannot be looked at, or that names a folder, ends the run before anything is
/// touched. Messages show `name` as given.
FileTarget lookUpOutput(FileSystem& files, const std::string& path, const std::string& name,
                        OutputMessages messages, std::ostream& console) {
  FileTarget target = files.lookUp(path);
  if (target.error != 0) {
    reportWriteFailure(name, target.error, messages, console);
    endProgram(messages.exitCode);
  }
  if (target.kind == FileKind::Folder) {
    cannotCreate(name, messages, console);
  }
  return target;
}

/// Removes the temporary file of a failed replacement, saying so when that fails too.
void discardReplacement(FileReplacement& replacement, std::ostream& console) {
  const std::string name = replacement.temporaryName();
  if (const int error = replacement.discard(); error != 0) {
    console << "Can't delete <" << name << ">: " << std::strerror(error) << "\n";
  }
}

/// Gives the old group, moved to `backupName` by this run, its name `grpName` back.
void restoreBackup(FileSystem& files, const std::string& backupName, const std::string& grpPath,
                   const std::string& grpName, std::ostream& console) {
  if (!backupName.empty() && !files.renameNoReplace(backupName, grpPath)) {
    console << "Can't rename <" << backupName << "> back to <" << grpName
            << ">: " << std::strerror(errno) << "\n";
  }
}

/// Moves the old group `target` aside to its backup name and returns that name; returns "" when
/// an older backup is there already (the oldest one is kept). A backup that cannot be made ends
/// the run with the GRP file untouched: writing on would leave the group without any copy. The
/// backup is named after the file found, and an old one in another letter case counts (several
/// of them too: the oldest is among them).
std::string makeBackup(FileSystem& files, const FileTarget& target, const std::string& grpName,
                       std::ostream& console) {
  std::string builtName = target.path;
  builtName.back() = 'b';
  const std::optional<std::string> found = findIgnoringCase(files, builtName);
  if (!found) {
    return "";
  }
  const std::string& backupName = *found;
  if (files.renameNoReplace(target.path, backupName)) {
    return backupName;
  }
  int error = errno;
  if (error == EEXIST && files.isFolder(backupName)) {
    error = EISDIR;  // a folder under the backup's name is no older backup
  }
  if (error != EEXIST) {
    console << "Can't rename <" << grpName << "> to <" << backupName
            << ">: " << std::strerror(error) << "\n";
    endProgram(kExitCannotCreateGroup);
  }
  return "";
}

}  // namespace

void decompileGroupFile(FileSystem& files, const DriveFolders& drives, const std::string& grpName,
                        const std::string& griName, bool commandSections, const Clock& clock,
                        std::ostream& console, const TextOptions& text) {
  const std::vector<std::uint8_t> image = readGroupImage(files, drives, grpName, console);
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

  const std::optional<std::string> path = hostPath(files, drives, griName);
  if (!path) {
    cannotCreate(griName, kGriOutput, console);
  }
  const FileTarget target = lookUpOutput(files, *path, griName, kGriOutput, console);
  FileReplacement gri(files, target);
  if (!gri.isOpen()) {
    cannotCreate(griName, kGriOutput, console);
  }
  std::ostream out(&gri.out());
  decompileImage(image, options, out, console);
  const int error =
      gri.flush() ? gri.commit(target.kind == FileKind::Regular ? target.path : "") : gri.error();
  if (error != 0) {
    reportWriteFailure(griName, error, kGriOutput, console);
    discardReplacement(gri, console);
    endProgram(kExitCannotWriteInfo);
  }
}

void createGroupFile(FileSystem& files, const DriveFolders& drives, const std::string& grpName,
                     const std::string& griName, bool commandSections, std::ostream& console,
                     const TextOptions& text) {
  GroupInfo group = readGriFile(files, drives, griName,
                                {commandSections, text.strict, text.codePage, griName}, console);
  // The old group, found on the host as the GRP file's name, is read before anything is written,
  // so its icon images are kept.
  const std::optional<std::string> path = hostPath(files, drives, grpName);
  const std::vector<std::uint8_t> oldGroup =
      path ? groupBeingReplaced(files, *path) : std::vector<std::uint8_t>{};
  if (!oldGroup.empty()) {
    keepOldIcons(group, oldGroup);
  }
  const std::vector<std::uint8_t> image = layOut(group, console);

  if (!path) {
    cannotCreate(grpName, kGrpOutput, console);
  }
  // A GRP file that is there becomes the backup unless an older one exists; the new group then
  // takes the GRP file's name from a complete file written beside it. A device is written in
  // place, with no backup. Links are followed from the host path found for the name.
  const FileTarget target = lookUpOutput(files, *path, grpName, kGrpOutput, console);
  const std::string backupName =
      target.kind == FileKind::Regular ? makeBackup(files, target, grpName, console) : "";
  // The new group keeps the old file's permission bits and owner.
  const std::string attributesFrom = !backupName.empty()                ? backupName
                                     : target.kind == FileKind::Regular ? target.path
                                                                        : "";

  FileReplacement grp(files, target);
  if (!grp.isOpen()) {
    reportCreateFailure(grpName, kGrpOutput, console);
    restoreBackup(files, backupName, target.path, grpName, console);
    endProgram(kExitCannotCreateGroup);
  }
  const bool written = grp.out().writeAll(image);
  const bool flushed = written && grp.flush();
  // Blocks stored by the write, then the flush result: "10" when all went well.
  console << (written ? "1" : "0") << (flushed ? "0" : "-1");
  const int error = flushed ? grp.commit(attributesFrom) : grp.error();
  if (error != 0) {
    console << "\n";
    reportWriteFailure(grpName, error, kGrpOutput, console);
    if (!grp.holdsTarget()) {
      discardReplacement(grp, console);
      restoreBackup(files, backupName, target.path, grpName, console);
    }
    endProgram(kExitCannotCreateGroup);
  }
}

}  // namespace tavlin
