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
#include "platform/lock_set.h"

namespace tavlin {

using platform::DriveTable;
using platform::FileKind;
using platform::FileSystem;
using platform::FileTarget;
using platform::FoundName;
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
  const FoundName path = hostPath(files, drives, grpName);
  if (path.error != 0) {
    console << "Can't open inputfile <" << grpName << ">: " << reasonText(path.error) << "\n";
    endProgram(kExitCannotOpenInput);
  }
  if (path.ambiguous) {
    cannotOpenGrp(console, grpName);
  }
  InputFile grp(files, path.path);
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
  const FoundName path = hostPath(files, drives, griName);
  if (path.error != 0) {
    console << "Can't open GRI-File <" << griName << ">: " << reasonText(path.error) << "\n";
    endProgram(kExitCannotOpenInput);
  }
  if (path.ambiguous) {
    cannotOpenGri(console);
  }
  InputFile gri(files, path.path);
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

/// The group that creating replaces, `target` as found for `grpName`, when decompiling would
/// read it; empty when there is none (the name missing, a dangling link) or it is no group. An
/// old group that is there but can't be opened or read ends the run before anything is touched:
/// its icons would be lost.
std::vector<std::uint8_t> groupBeingReplaced(FileSystem& files, const FileTarget& target,
                                             const std::string& grpName, std::ostream& console) {
  if (target.error != 0 || target.kind == FileKind::Missing || target.kind == FileKind::Folder) {
    return {};  // reported as an output that can't be looked at or created
  }
  InputFile grp(files, target.path);
  const bool missing = !grp.isOpen() && (grp.error() == ENOENT || grp.error() == ENOTDIR);
  std::vector<std::uint8_t> image = grp.readUpTo(kReachableBytes);
  if (grp.error() != 0 && !missing) {
    console << "Can't read <" << grpName << ">: " << reasonText(grp.error()) << "\n";
    endProgram(kExitCannotOpenInput);
  }
  if (checkGroupHeader(image) != HeaderCheck::Valid) {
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

/// Writes the line of a backup of GRP file `grpName` under `backup` that failed with `error`.
void reportBackupFailure(const std::string& grpName, const std::string& backup, int error,
                         std::ostream& console) {
  console << "Can't rename <" << grpName << "> to <" << backup << ">: " << reasonText(error)
          << "\n";
}

/// Ends the run with the "Can't write" line of `name` for a look-up that failed with `error`.
[[noreturn]] void cannotLookUp(const std::string& name, int error, OutputMessages messages,
                               std::ostream& console) {
  reportWriteFailure(name, error, messages, console);
  endProgram(messages.exitCode);
}

/// An output file as found on the host under the lock of its folder.
struct LockedOutput {
  FoundName found;    ///< the host path of the name as given (ambiguous: reported later)
  FileTarget target;  ///< `found` with its links followed (an error: reported later)
  std::vector<platform::LockSet::Hold> holds;  ///< kept to the end of the run
};

/// Finds output `name` on the host: drive mapped, letter case resolved, links followed.
void findOutput(FileSystem& files, const DriveTable& drives, const std::string& name,
                LockedOutput& output) {
  output.found = hostPath(files, drives, name);
  output.target = output.found.ambiguous || output.found.error != 0
                      ? FileTarget{output.found.path, FileKind::Missing, output.found.error}
                      : files.lookUp(output.found.path);
}

/// Finds output `name` and takes the locks of the folder it is replaced in (its final target's),
/// so no other run changes the file, its backup or its leftovers until this one ends (see
/// platform::lockFinalTarget). A folder that can't be listed ends the run; a lock that another
/// run holds for all of `lockWait` seconds ends it before anything is touched.
LockedOutput lockOutput(FileSystem& files, const DriveTable& drives, const std::string& name,
                        int lockWait, platform::LockSet& locks, OutputMessages messages,
                        std::ostream& console) {
  LockedOutput output;
  output.found = hostPath(files, drives, name);
  if (output.found.error != 0) {
    cannotLookUp(name, output.found.error, messages, console);
  }
  std::optional<std::vector<platform::LockSet::Hold>> holds =
      platform::lockFinalTarget(locks, files, output.found.path, lockWait, [&] {
        findOutput(files, drives, name, output);
        if (output.found.error != 0) {
          cannotLookUp(name, output.found.error, messages, console);
        }
        return output.target.path;
      });
  if (!holds) {
    console << "<" << name << "> is being changed by another run\n";
    endProgram(kExitBusy);
  }
  output.holds = std::move(*holds);
  return output;
}

/// True when the output found under the lock can be written: its name is not ambiguous, it was
/// looked up, and it is no folder.
bool isUsable(const LockedOutput& output) {
  return !output.found.ambiguous && output.target.error == 0 &&
         output.target.kind != FileKind::Folder;
}

/// Ends the run when output `name`, as found under the lock, can't be written: an ambiguous name
/// or a folder can't be created, and a name that could not be looked up can't be written.
void refuseUnusableOutput(const LockedOutput& output, const std::string& name,
                          OutputMessages messages, std::ostream& console) {
  if (output.found.ambiguous) {
    cannotCreate(name, messages, console);
  }
  if (output.target.error != 0) {
    cannotLookUp(name, output.target.error, messages, console);
  }
  if (output.target.kind == FileKind::Folder) {
    cannotCreate(name, messages, console);
  }
}

/// The new files that killed runs left beside the output `target` found for `name`; a folder
/// that can't be listed ends the run before anything is touched.
std::vector<std::string> leftoversOf(FileSystem& files, const FileTarget& target,
                                     const std::string& name, OutputMessages messages,
                                     std::ostream& console) {
  std::optional<std::vector<std::string>> leftovers =
      platform::findLeftovers(files, target.path, kNewFileNaming);
  if (!leftovers) {
    cannotLookUp(name, errno, messages, console);
  }
  return std::move(*leftovers);
}

/// Removes the leftovers of an output once any restore has used them; one that can't be removed
/// is harmless, as no run takes its name for anything.
void removeLeftovers(FileSystem& files, const std::vector<std::string>& leftovers) {
  for (const std::string& leftover : leftovers) {
    files.remove(leftover);
  }
}

/// The backup name of GRP file `target`: its last character replaced by "b", found as a DOS
/// name beside it (an old backup made on DOS may be spelled in another letter case).
FoundName backupOf(FileSystem& files, std::string target) {
  target.back() = 'b';
  return platform::findDosName(files, target);
}

/// A missing GRP file whose backup and a new file of tavlin's stand beside it: a run was killed
/// between moving the old group to its backup name and putting the new one in place (where the
/// file system has no hard links), so the backup is the whole old group. It goes back to the
/// name the killed run found (the leftover's) and this run goes on as if nothing had happened;
/// true when it did.
bool restoreAfterKilledRun(FileSystem& files, const FileTarget& target,
                           const std::vector<std::string>& leftovers) {
  if (target.error != 0 || target.kind != FileKind::Missing || leftovers.empty()) {
    return false;
  }
  const std::string restored = kNewFileNaming.targetOf(leftovers.front()).value_or(target.path);
  const FoundName backup = backupOf(files, restored);
  if (backup.ambiguous || backup.error != 0 || files.kindOf(backup.path) != FileKind::Regular) {
    return false;
  }
  return platform::renameToFreeName(files, backup.path, restored);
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
        inPlace_(target.kind == FileKind::Other),
        attributesFrom_(target.kind == FileKind::Regular ? target.path : std::string()) {}

  /// The replacement of the target, which commit() finishes.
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
  /// After flush(): closes the new file, gives it the attributes of the old file (permission bits
  /// and owner; when the target is a regular file), puts it in place and flushes the folder. With
  /// a `backup` name the old file is kept under it (a hard link, or renamed where the file system
  /// has none), the target's name holding a whole file at every instant; a backup name that is
  /// taken after all (a dangling link there) counts as an older backup, and none is made. errno of
  /// the first step that failed, or 0; backupFailed() tells whether that was the backup.
  int commit(const std::string& backup = {}) {
    if (!out_->close()) {
      return out_->error();
    }
    if (inPlace_) {
      return 0;
    }
    if (!attributesFrom_.empty() && !replacement_.copyAttributesFrom(attributesFrom_)) {
      return errno;
    }
    bool placed =
        backup.empty() ? replacement_.putInPlace(true) : replacement_.putInPlaceKeeping(backup);
    if (!placed && !backup.empty() && replacement_.backup().empty()) {
      if (errno != EEXIST) {
        backupFailed_ = true;
        return errno;
      }
      placed = replacement_.putInPlace(true);
    }
    if (!placed) {
      return errno;
    }
    replacement_.finish();
    return replacement_.flushFolder() ? 0 : errno;
  }
  /// True when commit() failed because the backup could not be made (nothing was moved).
  bool backupFailed() const { return backupFailed_; }
  /// True once the new content lies under the target's name.
  bool holdsTarget() const { return inPlace_ || replacement_.newName() == replacement_.target(); }
  /// The new file's name while it is not in place (empty when there is none).
  std::string newName() const { return holdsTarget() ? std::string() : replacement_.newName(); }

 private:
  FileSystem& files_;
  platform::FileReplacement replacement_;
  bool inPlace_;                   ///< written straight to the target
  std::string attributesFrom_;     ///< the target when it is a regular file, else empty
  bool backupFailed_ = false;      ///< commit() could not make the backup
  std::optional<OutputFile> out_;  ///< once started
};

/// Removes the new file of a failed replacement, saying so when that fails too.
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

/// Undoes a failed replacement of the GRP file `grpName`: a backup made by it goes (a second name)
/// or gives the old group its name back (moved away where the file system has no hard links),
/// and the new file goes.
void undoReplacement(NewContent& content, const std::string& grpName, std::ostream& console) {
  platform::FileReplacement& replacement = content.replacement();
  if (replacement.backup().empty()) {
    discardNewFile(content, console);
    return;
  }
  const std::string backupName = replacement.backup();
  if (!replacement.rollBack()) {
    console << "Can't rename <" << backupName << "> back to <" << grpName
            << ">: " << reasonText(errno) << "\n";
  }
}

/// The error a backup of `target` under `backup` would meet, 0 when it could be made: asked when
/// the new file could not be created, as the backup was once made first and its failure is the
/// one to report. The second name made to find out goes again.
int backupError(FileSystem& files, const std::string& target, const std::string& backup) {
  if (files.link(target, backup)) {
    files.remove(backup);
    return 0;
  }
  const int error = errno;
  // No hard links here (FAT): the backup would be a rename, which this can't try harmlessly.
  return platform::makesNoHardLinks(error) || error == EEXIST ? 0 : error;
}

/// The backup name that replacing the GRP file `target` keeps the old group under, or "" when
/// none is made: an older backup is there (the oldest one is kept; one in another letter case
/// counts, several of them too), or the target is no regular file. A folder under the backup's
/// name, or one that can't be listed, ends the run with the GRP file untouched: writing on would
/// leave the group without any copy.
std::string backupToMake(FileSystem& files, const FileTarget& target, const std::string& grpName,
                         std::ostream& console) {
  if (target.kind != FileKind::Regular) {
    return {};
  }
  const FoundName found = backupOf(files, target.path);
  if (found.ambiguous) {
    return {};
  }
  int error = found.error;
  if (error == 0) {
    const FileKind kind = files.kindOf(found.path);
    if (kind == FileKind::Folder) {
      error = EISDIR;  // a folder under the backup's name is no older backup
    } else if (kind != FileKind::Missing) {
      return {};
    }
  }
  if (error != 0) {
    reportBackupFailure(grpName, found.path, error, console);
    endProgram(kExitCannotCreateGroup);
  }
  return found.path;
}

}  // namespace

FoundName hostPath(FileSystem& files, const DriveTable& drives, std::string_view name) {
  const std::optional<std::string> mapped = platform::mapDrive(drives, name);
  return platform::findDosName(files, mapped ? *mapped : name);
}

void decompileGroupFile(FileSystem& files, const DriveTable& drives, const std::string& grpName,
                        const std::string& griName, bool commandSections, const Clock& clock,
                        std::ostream& console, const TextOptions& text, int lockWait) {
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

  platform::LockSet locks;
  const LockedOutput output =
      lockOutput(files, drives, griName, lockWait, locks, kGriOutput, console);
  refuseUnusableOutput(output, griName, kGriOutput, console);
  const FileTarget& target = output.target;
  removeLeftovers(files, leftoversOf(files, target, griName, kGriOutput, console));
  NewContent gri(files, target);
  if (!gri.start()) {
    cannotCreate(griName, kGriOutput, console);
  }
  std::ostream out(&gri.out());
  decompileImage(image, options, out, console);
  const int error = gri.flush() ? gri.commit() : gri.error();
  if (error != 0) {
    reportWriteFailure(griName, error, kGriOutput, console);
    discardNewFile(gri, console);
    endProgram(kExitCannotWriteInfo);
  }
}

void createGroupFile(FileSystem& files, const DriveTable& drives, const std::string& grpName,
                     const std::string& griName, bool commandSections, std::ostream& console,
                     const TextOptions& text, int lockWait) {
  GroupInfo group = readGriFile(files, drives, griName,
                                {commandSections, text.strict, text.codePage, griName}, console);
  // From its first look at the GRP file to its end, the run holds the lock of its folder. A run
  // killed between its two renames is undone first; the leftovers of killed runs go once nothing
  // can end this one before it writes.
  platform::LockSet locks;
  LockedOutput output = lockOutput(files, drives, grpName, lockWait, locks, kGrpOutput, console);
  std::vector<std::string> leftovers;
  if (isUsable(output)) {
    leftovers = leftoversOf(files, output.target, grpName, kGrpOutput, console);
    if (restoreAfterKilledRun(files, output.target, leftovers)) {
      findOutput(files, drives, grpName, output);
    }
  }
  // The old group is read before anything is written, so its icon images are kept.
  const FileTarget& target = output.target;
  const std::vector<std::uint8_t> oldGroup = groupBeingReplaced(files, target, grpName, console);
  if (!oldGroup.empty()) {
    keepOldIcons(group, oldGroup);
  }
  const std::vector<std::uint8_t> image = layOut(group, console);

  refuseUnusableOutput(output, grpName, kGrpOutput, console);
  // The new group is written beside the GRP file, complete and on the disk before it takes the
  // GRP file's name; the old one then becomes the backup unless an older one exists. A device is
  // written in place, with no backup. Links are followed from the host path found for the name.
  const std::string backup = backupToMake(files, target, grpName, console);
  removeLeftovers(files, leftovers);
  NewContent grp(files, target);
  if (!grp.start()) {
    if (const int error = backup.empty() ? 0 : backupError(files, target.path, backup)) {
      reportBackupFailure(grpName, backup, error, console);
    } else {
      reportCreateFailure(grpName, kGrpOutput, console);
    }
    endProgram(kExitCannotCreateGroup);
  }
  const bool written = grp.out().writeAll(image);
  const bool flushed = written && grp.flush();
  // Blocks stored by the write, then the flush result: "10" when all went well. They are said
  // once the backup is made, which came first when the old group was renamed to it.
  const std::string blocks = std::string(written ? "1" : "0") + (flushed ? "0" : "-1");
  const int error = flushed ? grp.commit(backup) : grp.error();
  if (grp.backupFailed()) {
    reportBackupFailure(grpName, backup, error, console);
    discardNewFile(grp, console);
    endProgram(kExitCannotCreateGroup);
  }
  console << blocks;
  if (error != 0) {
    console << "\n";
    reportWriteFailure(grpName, error, kGrpOutput, console);
    if (!grp.holdsTarget()) {
      undoReplacement(grp, grpName, console);
    }
    endProgram(kExitCannotCreateGroup);
  }
}

}  // namespace tavlin
