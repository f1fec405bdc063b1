#include "front_end/pair.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/command_list.h"
#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/environment.h"
#include "base/new_file_naming.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_kind.h"
#include "front_end/backup_name.h"
#include "front_end/cmd_reader.h"
#include "front_end/held_console.h"
#include "front_end/ini_replacement.h"
#include "front_end/pair_changes.h"
#include "platform/file_replacement.h"
#include "platform/file_system.h"
#include "platform/lock_set.h"
#include "platform/memory_file.h"
#include "rewrite/rewrite_pass.h"

namespace ormiva {
namespace {

std::string inBrackets(std::string_view name) {
  std::string text;
  text.reserve(name.size() + 2);
  text.append("<").append(name).append(">");
  return text;
}

// Its backup name would be the file itself: deleting the "old backup" would delete it.
[[noreturn]] void ownBackupFile(Runtime& runtime, const ShortText& iniName) {
  fileError(runtime, "**** ERROR **** Can't modify " + inBrackets(iniName.view()) +
                         ", it would be its own backupfile");
}

[[noreturn]] void cantLookUp(Runtime& runtime, const ShortText& iniName, int error) {
  fileError(runtime, "**** ERROR **** Can't look up " + inBrackets(iniName.view()) + ": " +
                         platform::reasonText(error));
}

// Says that the old backup goes, when there is one (true). It goes only with the INI file at hand
// to take its place: a missing INI file may exist only as that backup (left by an earlier failed
// run).
bool announceOldBackup(Runtime& runtime, const std::string& backup) {
  if (!fileExists(runtime.files, backup))
    return false;
  if (runtime.options.verbose)
    runtime.console.printLine("Deleting old backup :" + backup);
  return true;
}

void deleteOldBackup(Runtime& runtime, const std::string& backup) {
  if (!runtime.files.remove(backup))
    fileError(runtime, "**** ERROR **** Can't delete old backupfile " + inBrackets(backup));
}

// The INI file at `target`, opened for the rewrite to read it. One that can't be opened ends
// the run, `replacement` rolled back first so that its own message comes before.
std::unique_ptr<platform::ReadableFile> openOldFile(Runtime& runtime, IniReplacement& replacement,
                                                    const ShortText& iniName,
                                                    const std::string& target) {
  std::unique_ptr<platform::ReadableFile> oldFile = runtime.files.openRead(target);
  if (!oldFile) {
    const int error = errno;
    replacement.rollBack();
    fileError(runtime, "**** ERROR **** Can't open " + inBrackets(iniName.view()) + " for reading",
              platform::reasonText(error));
  }
  return oldFile;
}

// Writes the rewrite of the INI file read from `oldFile` to `writer`, its byte-order mark kept.
void rewriteFrom(Runtime& rewriting, platform::ReadableFile& oldFile, const ShortText& iniName,
                 LineWriter& writer, CommandList& commands, const ReplaceList& replaces) {
  LineReader reader(oldFile, iniName.str(), rewriting.console, LongLines::Keep);
  if (reader.startsWithUtf8Mark())
    writer.write(kUtf8Mark);
  rewriteIni(rewriting, &reader, writer, commands, replaces);
  reader.close();
}

// The INI file is there: the new INI file is written from it beside it, its messages held, and
// only once complete does the old backup go and the INI file become the backup (a second name of
// it, or renamed where the file system has none) with the new file put in its place, so the INI
// name always holds a whole file. The held messages then come after "Deleting old backup", as
// the steps were once done in that order. With --skip-unchanged the new content is made in
// memory first: when it is the same nothing is written at all (a read-only folder keeps its time
// stamp); else it is written and put in place as above.
void rewriteExisting(Runtime& runtime, HeldConsole& held, const ShortText& iniName,
                     const std::string& target, const std::string& backup, CommandList& commands,
                     const ReplaceList& replaces, PairResult& result) {
  result.file = target;
  // Made on DOS, the old backup may be spelled in another letter case.
  const std::string oldBackup = hostBackupName(runtime, backup);
  const std::string oldText = oldContent(runtime, iniName, target);
  // Refused before the rewrite's messages or any file: its lines would be nonsense.
  refuseUnlessText(runtime, iniName, target, oldText);
  Runtime rewriting = sameRunWith(runtime, held);
  IniReplacement replacement(runtime, iniName.str(), target, backup);
  // Read once: a run that compares contents has the old one in memory already.
  const std::unique_ptr<platform::ReadableFile> oldFile =
      comparesContents(runtime.options)
          ? std::make_unique<platform::MemoryFile>(std::make_shared<const std::string>(oldText))
          : openOldFile(runtime, replacement, iniName, target);
  ComparedFile compared;
  if (runtime.options.skipUnchanged) {
    LineWriter writer(compared, iniName.str(), rewriting.console);
    rewriteFrom(rewriting, *oldFile, iniName, writer, commands, replaces);
    writer.close();
    if (compared.copy() == oldText) {
      held.release();
      if (runtime.options.verbose)
        runtime.console.printLine("No change to " + inBrackets(iniName.view()));
      recordChanges(runtime, iniName, oldText, compared.copy(), result);
      return;
    }
  }
  platform::WritableFile* newFile = replacement.createNewFile();
  if (!newFile) {
    const int error = errno;
    replacement.rollBack();
    // What --skip-unchanged's rewrite printed comes first, as it was done first.
    held.release();
    fileError(runtime,
              "**** ERROR **** Can't open " + inBrackets(iniName.view()) + " to write outputfile",
              platform::reasonText(error));
  }
  CopyingFile copying(*newFile, comparesContents(runtime.options));
  LineWriter writer(copying, iniName.str(), rewriting.console);
  if (runtime.options.skipUnchanged) {
    // The content is made already, from the bytes the INI file still holds, its mark among them.
    writer.write(compared.copy());
  } else {
    rewriteFrom(rewriting, *oldFile, iniName, writer, commands, replaces);
  }
  writer.close();
  const bool hasBackup = announceOldBackup(runtime, oldBackup);
  held.release();
  // Messages that could not be shown stop the pair before its files turn: the new file goes.
  confirmShown(runtime.console);
  if (hasBackup)
    deleteOldBackup(runtime, oldBackup);
  if (!replacement.commitKeepingBackup()) {
    const int error = errno;
    replacement.rollBack();
    fileError(
        runtime,
        "**** ERROR **** Can't rename " + inBrackets(iniName.view()) + " to " + inBrackets(backup),
        platform::reasonText(error));
  }
  result.backup = backup;
  recordChanges(runtime, iniName, oldText, copying.copy(), result);
}

// True when a name that could not be opened for reading and writing, failing with `error`, is
// there all the same (no permission, a read-only mount, a folder): only a name that leads nowhere
// is missing.
bool isPresent(int error) {
  return error != ENOENT && error != ENOTDIR;
}

// `openError` tells why `target` could not be opened for reading and writing.
void createMissing(Runtime& runtime, const ShortText& iniName, const std::string& target,
                   CommandList& commands, const ReplaceList& replaces, int openError,
                   PairResult& result) {
  result.file = target;
  result.created = true;
  if (runtime.options.verbose)
    runtime.console.printLine("Creating INI file " + inBrackets(iniName.view()));
  IniReplacement replacement(runtime, iniName.str(), target, {});
  platform::WritableFile* newFile = nullptr;
  int error = openError;
  // A file that is there although it can't be opened (read-only, a folder) is never made anew:
  // that would destroy it.
  if (!isPresent(openError)) {
    newFile = replacement.createNewFile();
    error = errno;
  }
  if (!newFile) {
    replacement.rollBack();
    fileError(runtime,
              "**** ERROR **** Can't create " + inBrackets(iniName.view()) + " to write outputfile",
              platform::reasonText(error));
  }
  CopyingFile copying(*newFile, comparesContents(runtime.options));
  LineWriter writer(copying, iniName.str(), runtime.console);
  rewriteIni(runtime, nullptr, writer, commands, replaces);
  writer.close();
  confirmShown(runtime.console);
  replacement.commit();
  recordChanges(runtime, iniName, {}, copying.copy(), result);
}

/// The INI file's leftovers: the new files of ormiva that runs killed before they were done left
/// beside it, under any spelling of its name. A folder that can't be listed ends the run.
std::vector<std::string> leftoversOf(Runtime& runtime, const ShortText& iniName,
                                     const std::string& target) {
  std::optional<std::vector<std::string>> leftovers =
      platform::findLeftovers(runtime.files, target, newFileNaming());
  if (!leftovers)
    cantLookUp(runtime, iniName, errno);
  return std::move(*leftovers);
}

/// A missing INI file with its backup and a new file of ormiva's beside it: a run was killed
/// between moving the INI file aside and putting the new one in place, so the backup is the
/// whole original. It goes back to the INI name, spelled as the leftover spells it (the name
/// that run found on the disk), and this run edits it; else a /N run would build a new file from
/// the CMD file alone and the run after would delete the original as the old backup. Gives the
/// restored INI file's path, or nothing when there was nothing to restore.
std::optional<std::string> restoreAfterInterruptedRun(Runtime& runtime, const ShortText& iniName,
                                                      const std::string& target,
                                                      const std::vector<std::string>& leftovers) {
  platform::FileSystem& files = runtime.files;
  if (leftovers.empty())
    return std::nullopt;
  // Made by the killed run from the name it found, which may be spelled otherwise than this one.
  std::string restored = newFileNaming().targetOf(leftovers.front()).value_or(target);
  const std::string backup = hostBackupName(runtime, backupName(restored, files.currentFolder()));
  if (!fileExists(files, backup))
    return std::nullopt;
  // Said only once done: a rename that fails leaves the run as it would have been.
  if (!platform::renameToFreeName(files, backup, restored))
    return std::nullopt;
  if (runtime.options.verbose) {
    runtime.console.printLine("Restoring " + inBrackets(iniName.view()) + " from " +
                              inBrackets(backup) + " left by an interrupted run");
  }
  return restored;
}

/// Removes the INI file's leftovers, once any restore has used them; one that can't be removed
/// is harmless, no run takes its name for anything.
void removeLeftovers(platform::FileSystem& files, const std::vector<std::string>& leftovers) {
  for (const std::string& name : leftovers)
    files.remove(name);
}

/// The file that INI name `iniName` stands for on the host: found as a DOS name, its links
/// followed. A folder or link that can't be looked at, or a name that is no regular file, ends
/// the run before anything is touched.
platform::FileTarget iniTarget(Runtime& runtime, const ShortText& iniName) {
  platform::FileTarget target = runtime.files.lookUp(hostFileName(runtime, iniName));
  if (target.error != 0)
    cantLookUp(runtime, iniName, target.error);
  if (target.kind == platform::FileKind::Folder || target.kind == platform::FileKind::Other)
    fileError(runtime, "**** ERROR **** " + inBrackets(iniName.view()) + " is not a regular file");
  return target;
}

}  // namespace

bool fileExists(platform::FileSystem& files, const std::string& name) {
  return !name.empty() && files.canOpenReadWrite(name);
}

void processPair(Runtime& runtime, const ShortText& iniName, const ShortText& cmdName) {
  if (isBackupFileName(iniName.view()))
    ownBackupFile(runtime, iniName);
  CommandList commands;
  ReplaceList replaces;
  readCmdFile(runtime, cmdName, iniName, commands, replaces);
  PairResult result;
  result.iniName = iniName.str();
  result.cmdName = cmdName.str();
  if (commands.empty() && replaces.empty()) {
    if (runtime.options.verbose)
      runtime.console.printLine("No commands/replaces found");
    runtime.console.notePair(result);
    return;
  }
  // A run whose messages don't reach standard output changes no file, not even a restore's.
  confirmShown(runtime.console);
  // The name is found on the host first (drive mapped, letter case resolved); a symbolic link
  // there is followed: the file it finally names is edited and backed up beside it, and the link
  // stays as it is. The locks keep every other run off the file, its backup and its leftovers to
  // the end of the pair; the name is looked up again under them, as another run may have changed
  // what it finds.
  const int lockWait = platform::lockWaitSeconds(runtime.environment.lookup("ORMIVA_LOCK_WAIT"));
  std::string target = hostFileName(runtime, iniName);
  const std::optional<std::vector<platform::LockSet::Hold>> holds =
      platform::lockFinalTarget(*runtime.locks, runtime.files, target, lockWait,
                                [&] { return target = iniTarget(runtime, iniName).path; });
  if (!holds) {
    fileError(runtime,
              "**** ERROR **** " + inBrackets(iniName.view()) + " is being changed by another run");
  }
  if (isBackupFileName(target))
    ownBackupFile(runtime, iniName);
  const std::vector<std::string> leftovers = leftoversOf(runtime, iniName, target);
  bool usable = fileExists(runtime.files, target);
  int openError = errno;
  if (!usable) {
    if (std::optional<std::string> restored =
            restoreAfterInterruptedRun(runtime, iniName, target, leftovers)) {
      target = std::move(*restored);
      usable = fileExists(runtime.files, target);
      openError = errno;
    }
  }
  removeLeftovers(runtime.files, leftovers);
  const std::string backup = backupName(target, runtime.files.currentFolder());
  if (usable) {
    HeldConsole held(runtime.console);
    try {
      rewriteExisting(runtime, held, iniName, target, backup, commands, replaces, result);
    } catch (...) {
      // The run ends: what the rewrite printed tells why.
      held.release();
      throw;
    }
  } else if (runtime.options.createMissing) {
    createMissing(runtime, iniName, target, commands, replaces, openError, result);
  } else if (isPresent(openError)) {
    const std::string reason = platform::reasonText(openError);
    fileError(runtime, "**** ERROR **** Can't open " + inBrackets(iniName.view()) + ": " + reason,
              reason);
  } else {
    fileError(runtime, "**** ERROR **** Can't find " + inBrackets(iniName.view()),
              platform::reasonText(openError));
  }
  runtime.console.notePair(result);
}

}  // namespace ormiva
