#pragma once
#include <memory>
#include <string>

#include "base/runtime.h"
#include "platform/file_replacement.h"
#include "platform/file_system.h"

namespace ormiva {

/// The new INI file of one pair, written under a name of its own beside the file it replaces and
/// put in its place only when complete and on the disk, so the INI name never holds a partial
/// file. Until then every way out of the run (an error, an exception) rolls back: the new file is
/// removed and the old one, when it was moved to its backup name, moved back.
class IniReplacement {
 public:
  /// For INI file `iniName` (as the user wrote it: messages name it), which is file `target` (a
  /// link's final target); `backup` is the backup name of the old file, empty when there is none.
  IniReplacement(Runtime& runtime, std::string iniName, std::string target, std::string backup);
  /// Rolls back unless committed.
  ~IniReplacement();
  IniReplacement(const IniReplacement&) = delete;
  IniReplacement& operator=(const IniReplacement&) = delete;

  /// Moves the old file to the backup name; false with errno set on failure (nothing moved).
  bool moveOldFileAway();
  /// Creates the new file, with the old file's attributes when there is one (moved away or not);
  /// null on failure.
  platform::WritableFile* createNewFile();
  /// Puts the complete, closed new file in place of the INI file and flushes their folder; a
  /// failure of either ends the run with run-time error 101, rolled back.
  void commit();
  /// Removes the complete, closed new file, which turned out the same as the old file (still in
  /// place: never moved away); a failure ends the run with run-time error 101.
  void discard();
  /// Removes the new file and moves the old one back (once; nothing after commit). When the old
  /// file can't be moved back, says so on one line (unless silent): it stays under the backup name.
  void rollBack();

 private:
  Runtime& runtime_;
  std::string iniName_;
  std::string target_;
  std::string backup_;
  platform::FileReplacement replacement_;
};

}  // namespace ormiva
