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

  /// Creates the new file, with the old file's attributes when there is one; null on failure.
  platform::WritableFile* createNewFile();
  /// Puts the complete, closed new file in place of the INI file and flushes their folder; a
  /// failure of either ends the run with run-time error 101, rolled back.
  void commit();
  /// Puts the complete, closed new file in place of the INI file, the old one kept under the
  /// backup name (free by now), and flushes their folder: the INI name holds the old file or the
  /// new one at every instant where the file system allows. False with errno set when the backup
  /// can't be made (nothing changed); a failure of the later steps ends the run with run-time
  /// error 101, rolled back.
  bool commitKeepingBackup();
  /// Removes the new file and moves the old one back (once; nothing after commit). When the old
  /// file can't be moved back, says so on one line (unless silent): it stays under the backup name.
  void rollBack();

 private:
  /// Ends the run with run-time error 101: the new file could not take the INI file's place
  /// (errno tells why).
  [[noreturn]] void cantWrite();
  /// Flushes the folder of the new file now in place and finishes; a failed flush ends the run
  /// with run-time error 101, rolled back.
  void finishInPlace();

  Runtime& runtime_;
  std::string iniName_;
  std::string target_;
  std::string backup_;
  platform::FileReplacement replacement_;
};

}  // namespace ormiva
