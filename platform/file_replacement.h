#pragma once
// A file replaced by a new one written beside it and renamed over it once complete, so the name
// never holds a partial file; the old file may first be moved to a backup name.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform {

/// How the new files beside a target are named: the target's name and `suffix`, then with a
/// number after it when that is taken (a file left by a run that was killed). Each program has
/// its own suffix, so it can tell its own leftovers.
struct NewFileNaming {
  std::string suffix;  ///< ".app-new", say: never a name that a run takes for anything else
  int names = 100;     ///< how many names are tried for one target

  /// The name tried at attempt `attempt` (0 to names - 1): `target` + suffix, then + attempt.
  std::string name(const std::string& target, int attempt) const;
  /// The target that new file `name` was made for (`name` without the suffix and its number);
  /// nothing when `name` is not named by this rule (a number beyond its names is not), its
  /// suffix compared ignoring ASCII case.
  std::optional<std::string> targetOf(const std::string& name) const;
};

/// The new files that runs left beside `target` (killed before they were put in place or
/// removed): the entries of its folder named by `naming` for it, with any number, the names
/// compared ignoring ASCII letter case as DOS names are, so a file left under another spelling
/// of the target is found too. Paths are the target's folder part and the entry. Nothing, with
/// errno set, when the folder can't be listed; a missing folder holds none.
std::optional<std::vector<std::string>> findLeftovers(FileSystem& files, const std::string& target,
                                                      const NewFileNaming& naming);

/// Renames `from` to `to` only when `to` is free. Where the file system has no rename that
/// refuses an existing name (EINVAL, ENOSYS, EPERM, ENOTSUP, EOPNOTSUPP from renameNoReplace, as
/// FAT through FUSE gives), it checks that `to` is free and renames: race-free only while the
/// caller holds the folder's lock. False with errno set (EEXIST when `to` is taken).
bool renameToFreeName(FileSystem& files, const std::string& from, const std::string& to);

/// True when `error` from FileSystem::link says the file system makes no (more) hard links of the
/// file (FAT through FUSE, shares): a backup there is made by renaming instead.
bool makesNoHardLinks(int error);

/// A new file written under a name of its own.
struct NewFile {
  std::unique_ptr<WritableFile> file;  ///< null when it could not be created (errno set)
  std::string name;                    ///< the name it was (last) tried under
};

/// Creates a new empty file beside `target` under the first free name of `naming` (createNew);
/// in the same folder, so a rename puts it in place.
NewFile createNewFileBeside(FileSystem& files, const std::string& target,
                            const NewFileNaming& naming);

/// The steps of replacing file `target`, each a single file operation the caller reports in its
/// own words; the caller puts them in its order. Until finish() every way out (an error, an
/// exception) rolls back: the new file is removed and the old one, when it was moved to its
/// backup name, moved back.
class FileReplacement {
 public:
  /// Replaces `target` (a link's final target) with new files named by `naming`.
  FileReplacement(FileSystem& files, std::string target, NewFileNaming naming);
  /// Rolls back unless finished.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  /// Moves the old file to `backup` (never replacing a file there: renameToFreeName, so hold the
  /// folder's lock where the file system has no no-replace rename); false with errno set on
  /// failure (nothing moved). The target's name is empty until putInPlace: putInPlaceKeeping
  /// never leaves it so.
  bool moveOldFileAway(const std::string& backup);
  /// Creates the new file beside the target; null with errno set on failure.
  WritableFile* createNewFile();
  /// Gives the new file the attributes of file `from` (the old file, under its name or its
  /// backup name); false with errno set on failure.
  bool copyAttributesFrom(const std::string& from);
  /// Closes the new file; false with errno set on failure.
  bool closeNewFile();
  /// Drops the (closed) new file and renames it to the target: over an existing one when
  /// `replacing`, else only when the target's name is free (the old file moved away; see
  /// renameToFreeName for file systems without a rename that checks it). False with
  /// errno set on failure. Once in place the new file stands under the target's name, and a roll
  /// back removes it there.
  bool putInPlace(bool replacing);
  /// Puts the complete, closed new file in place of the old target and keeps the old file under
  /// `backup`, which must be free, so the target's name holds a whole file, old or new, at every
  /// instant: the backup is made as a hard link of the old file, then the new file is renamed
  /// over the target. Where the file system has no hard links (EPERM, ENOTSUP, EOPNOTSUPP, ENOSYS,
  /// EMLINK), the old file is renamed to `backup` (found free first) and the new file renamed in:
  /// call it under the folder's lock, and the complete new file stands beside the target for a
  /// later run to find should this one be killed between the two. False with errno set (EEXIST
  /// when `backup` is taken); a roll back then removes a backup made and puts the old file back.
  bool putInPlaceKeeping(const std::string& backup);
  /// Flushes the target's folder to the disk (after putInPlace); false with errno set.
  bool flushFolder();
  /// Drops and removes the new file, which is not wanted after all, and finishes; false with
  /// errno set when the removal fails.
  bool removeNewFile();
  /// Ends the replacement as it stands: nothing is rolled back any more.
  void finish() { finished_ = true; }
  /// Once, unless finished: moves the old file back from its backup name (over the new file when
  /// that is in place already; a backup made as a link is removed instead while the old file is
  /// still in place) and drops and removes the new file (a failure is harmless, no run takes its
  /// name for anything). False with errno set when the old file could not be moved back: it stays
  /// under the backup name, and the new file beside the target stays too, so a later run can tell
  /// that the backup is the whole old file.
  bool rollBack();

  /// The file being replaced.
  const std::string& target() const { return target_; }
  /// The backup name the old file was moved to, empty when it was not moved.
  const std::string& backup() const { return backup_; }
  /// The new file's name (the target's once in place; empty before it was created).
  const std::string& newName() const { return newName_; }

 private:
  FileSystem& files_;
  std::string target_;
  NewFileNaming naming_;
  std::string backup_;
  std::string newName_;
  std::unique_ptr<WritableFile> newFile_;
  bool created_ = false;
  bool finished_ = false;
  bool inPlace_ = false;       ///< the new file stands under the target's name
  bool backupLinked_ = false;  ///< the backup is a second name of the old file
};

}  // namespace platform
