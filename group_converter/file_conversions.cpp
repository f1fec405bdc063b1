#include "file_conversions.h"

#include <cerrno>
#include <istream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "buffered_files.h"
#include "exit_codes.h"
#include "gri_reader.h"
#include "group_format.h"
#include "group_layout.h"
#include "kept_icons.h"
#include "platform/dos_name_lookup.h"
#include "platform/file_replacement.h"

namespace tavlin {

using platform::DriveTable;
using platform::FileKind;
using platform::FileSystem;
using platform::FileTarget;
using platform::reasonText;

namespace {

/// How tavlin names the new file written beside a GRP or GRI file: "<target>.tavlin-new", then
/// "<target>.tavlin-new1" and on when a killed run left that.
const platform::NewFileNaming kNewFileNaming{".tavlin-new"};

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

std::vector<std::uint8_t> readGroupImage(FileSystem& files, const DriveTable& drives,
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
    console << "Can't read inputfile <" << grpName << ">: " << reasonText(grp.error()) << "\n";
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

GroupInfo readGriFile(FileSystem& files, const DriveTable& drives, const std::string& griName,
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
    console << "Can't read GRI-File <" << griName << ">: " << reasonText(gri.error()) << "\n";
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
  console << "Can't write " << messages.fileWord << " <" << name << ">: " << reasonText(error)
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

/// The new content of an output file. It is written under a name of its own beside the file it
/// replaces and takes that file's name only once it is complete and on the disk, so a failed or
/// interrupted run never leaves a cut file under the name. A target that is no regular file (a
/// device such as /dev/full) can't be renamed over: it is written in place.
class NewContent {
 public:
  /// Prepares the new content of `target` (as lookUp found it); start() creates its file.
  NewContent(FileSystem& files, const FileTarget& target)
      : files_(files),
        replacement_(files, target.path, kNewFileNaming),
        inPlace_(target.kind == FileKind::Other) {}

  /// The replacement, whose old file may be moved to its backup name before start().
  platform::FileReplacement& replacement() { return replacement_; }
  /// Creates the file the new content is written to; false (errno set) when that fails.
  bool start() {
    if (inPlace_) {
      replacement_.finish();
      out_.emplace(files_.create(replacement_.target()));
    } else {
      out_.emplace(replacement_.createNewFile());
    }
    return out_->isOpen();
  }
  /// True once start() was called.
  bool started() const { return out_.has_value(); }
  /// The stream the new content is written to (after start()).
  OutputFile& out() { return *out_; }
  /// errno of the first failed write, flush or close, or 0.
  int error() const { return out_->error(); }
  /// Writes out what is buffered and flushes the new file to the disk; false when that failed.
  bool flush() {
    // A device has no disk to flush to.
    return inPlace_ ? out_->pubsync() == 0 : out_->flushToDisk();
  }
  /// After flush(): closes the new file, gives it the attributes of the file `attributesFrom`
  /// (unless empty), renames it to the target and flushes the folder. errno of the first step
  /// that failed, or 0.
  int commit(const std::string& attributesFrom) {
    if (!out_->close()) {
      return out_->error();
    }
    if (inPlace_) {
      return 0;
    }
    if (!attributesFrom.empty() && !replacement_.copyAttributesFrom(attributesFrom)) {
      return errno;
    }
    if (!replacement_.putInPlace(true)) {
      return errno;
    }
    replacement_.finish();
    return replacement_.flushFolder() ? 0 : errno;
  }
  /// True once the new content lies under the target's name.
  bool holdsTarget() const { return inPlace_ || replacement_.newName() == replacement_.target(); }
  /// The new file's name while it is not in place (empty when there is none).
  std::string newName() const { return holdsTarget() ? std::string() : replacement_.newName(); }

 private:
  FileSystem& files_;
  platform::FileReplacement replacement_;
  bool inPlace_;                   ///< written straight to the target
  std::optional<OutputFile> out_;  ///< once started
};

/// Removes the new file of a failed replacement, saying so when that fails too. Any backup is
/// left for restoreBackup.
void discardNewFile(NewContent& content, std::ostream& console) {
  const std::string name = content.newName();
  if (content.started()) {
    content.out().close();  // a file that is still open cannot be removed everywhere
  }
  if (name.empty()) {
    content.replacement().finish();
    return;
  }
  if (!content.replacement().removeNewFile()) {
    console << "Can't delete <" << name << ">: " << reasonText(errno) << "\n";
  }
}

/// Gives the old group, moved to its backup name by this run, its name `grpName` back; the
/// replacement is over.
void restoreBackup(FileSystem& files, platform::FileReplacement& replacement,
                   const std::string& grpName, std::ostream& console) {
  replacement.finish();
  const std::string& backupName = replacement.backup();
  if (!backupName.empty() && !files.renameNoReplace(backupName, replacement.target())) {
    console << "Can't rename <" << backupName << "> back to <" << grpName
            << ">: " << reasonText(errno) << "\n";
  }
}

/// Moves the old group, the target of `replacement`, aside to its backup name and tells whether
/// it did; not when an older backup is there already (the oldest one is kept). A backup that
/// cannot be made ends the run with the GRP file untouched: writing on would leave the group
/// without any copy. The backup is named after the file found, and an old one in another letter
/// case counts (several of them too: the oldest is among them).
bool makeBackup(FileSystem& files, platform::FileReplacement& replacement,
                const std::string& grpName, std::ostream& console) {
  std::string builtName = replacement.target();
  builtName.back() = 'b';
  const platform::FoundName found = platform::findDosName(files, builtName);
  if (found.ambiguous) {
    return false;
  }
  const std::string& backupName = found.path;
  if (replacement.moveOldFileAway(backupName)) {
    return true;
  }
  int error = errno;
  if (error == EEXIST && files.isFolder(backupName)) {
    error = EISDIR;  // a folder under the backup's name is no older backup
  }
  if (error != EEXIST) {
    console << "Can't rename <" << grpName << "> to <" << backupName << ">: " << reasonText(error)
            << "\n";
    endProgram(kExitCannotCreateGroup);
  }
  return false;
}

}  // namespace

std::optional<std::string> hostPath(FileSystem& files, const DriveTable& drives,
                                    std::string_view name) {
  const std::optional<std::string> mapped = platform::mapDrive(drives, name);
  platform::FoundName found = platform::findDosName(files, mapped ? *mapped : name);
  if (found.ambiguous) {
    return std::nullopt;
  }
  return std::move(found.path);
}

void decompileGroupFile(FileSystem& files, const DriveTable& drives, const std::string& grpName,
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
  NewContent gri(files, target);
  if (!gri.start()) {
    cannotCreate(griName, kGriOutput, console);
  }
  std::ostream out(&gri.out());
  decompileImage(image, options, out, console);
  const int error =
      gri.flush() ? gri.commit(target.kind == FileKind::Regular ? target.path : "") : gri.error();
  if (error != 0) {
    reportWriteFailure(griName, error, kGriOutput, console);
    discardNewFile(gri, console);
    endProgram(kExitCannotWriteInfo);
  }
}

void createGroupFile(FileSystem& files, const DriveTable& drives, const std::string& grpName,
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
  NewContent grp(files, target);
  const bool backedUp =
      target.kind == FileKind::Regular && makeBackup(files, grp.replacement(), grpName, console);
  // The new group keeps the old file's permission bits and owner.
  const std::string attributesFrom = backedUp                           ? grp.replacement().backup()
                                     : target.kind == FileKind::Regular ? target.path
                                                                        : "";

  if (!grp.start()) {
    reportCreateFailure(grpName, kGrpOutput, console);
    restoreBackup(files, grp.replacement(), grpName, console);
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
      discardNewFile(grp, console);
      restoreBackup(files, grp.replacement(), grpName, console);
    }
    endProgram(kExitCannotCreateGroup);
  }
}

}  // namespace tavlin
