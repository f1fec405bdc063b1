#pragma once
#include <string>

#include "file_system.h"

namespace tavlin {

/// The new content of an output file. It is written under a temporary name beside the file it
/// replaces and takes that file's name only once it is complete and on the disk, so a failed or
/// interrupted run never leaves a cut file under the name. A target that is no regular file (a
/// device such as /dev/full) is written in place.
class FileReplacement {
 public:
  /// Starts the new content of `target` (as lookUp found it); isOpen() tells whether that worked.
  FileReplacement(FileSystem& files, const FileTarget& target);
  /// Removes a temporary file that did not take the target's name.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  /// True when the new file could be created.
  bool isOpen() const { return out_.isOpen(); }
  /// The stream the new content is written to.
  OutputFile& out() { return out_; }
  /// errno of the first failed write, flush or close, or 0.
  int error() const { return out_.error(); }
  /// Writes out what is buffered and flushes the new file to the disk; false when that failed.
  bool flush();
  /// After flush(): closes the new file, gives it the permission bits and owner of the file
  /// `attributesFrom` (unless empty), renames it to the target and flushes the folder. errno of
  /// the first step that failed, or 0.
  int commit(const std::string& attributesFrom);
  /// True once the new content lies under the target's name.
  bool holdsTarget() const { return holdsTarget_; }
  /// Removes the temporary file of a failed replacement; errno of a failed removal, or 0.
  int discard();
  /// The temporary file's name (empty when the target is written in place or was replaced).
  const std::string& temporaryName() const { return temporaryName_; }

 private:
  /// Takes over the file that was started for `target`.
  FileReplacement(FileSystem& files, std::string target, NewFile file);

  FileSystem& files_;
  std::string target_;         ///< the file that the new content replaces
  std::string temporaryName_;  ///< where the new content is written until commit(), or empty
  bool holdsTarget_;           ///< the new content lies under the target's name
  OutputFile out_;             ///< the new content
};

}  // namespace tavlin
