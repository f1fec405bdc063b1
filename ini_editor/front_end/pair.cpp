#include "front_end/pair.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/command_list.h"
#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/new_file_naming.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_kind.h"
#include "front_end/backup_name.h"
#include "front_end/cmd_reader.h"
#include "front_end/held_console.h"
#include "front_end/ini_replacement.h"
#include "front_end/pair_changes.h"
#include "platform/file_system.h"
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

void moveOldFileAway(Runtime& runtime, IniReplacement& replacement, const ShortText& iniName,
                     const std::string& backup) {
  if (!replacement.moveOldFileAway()) {
    fileError(runtime, "**** ERROR **** Can't rename " + inBrackets(iniName.view()) + " to " +
                           inBrackets(backup));
  }
}

// The INI file is there: the old backup goes, the INI file becomes the backup, and the new INI
// file is written from it beside the INI file and put in its place when complete. With
// --skip-unchanged the new file is written from the INI file itself first, the rewrite's messages
// held: a new file that is the same goes again and nothing else happens; else the backups turn
// as they would have and the messages come in their usual place.
void rewriteExisting(Runtime& runtime, HeldConsole& held, const ShortText& iniName,
                     const std::string& target, const std::string& backup, CommandList& commands,
                     const ReplaceList& replaces) {
  platform::FileSystem& files = runtime.files;
  const bool skipUnchanged = runtime.options.skipUnchanged;
  // Made on DOS, the old backup may be spelled in another letter case.
  const std::string oldBackup = hostBackupName(runtime, backup);
  const std::string oldText = oldContent(runtime, iniName, target);
  refuseUnlessText(runtime, iniName, target, oldText);
  Runtime rewriting{skipUnchanged ? held : runtime.console,
                    runtime.environment,
                    files,
                    runtime.membership,
                    runtime.shellVariables,
                    runtime.options};
  IniReplacement replacement(runtime, iniName.str(), target, backup);
  if (!skipUnchanged) {
    if (announceOldBackup(runtime, oldBackup))
      deleteOldBackup(runtime, oldBackup);
    moveOldFileAway(runtime, replacement, iniName, backup);
  }
  const std::string& oldName = skipUnchanged ? target : backup;
  std::unique_ptr<platform::ReadableFile> oldFile = files.openRead(oldName);
  if (!oldFile) {
    replacement.rollBack();
    fileError(runtime, "**** ERROR **** Can't open " +
                           inBrackets(skipUnchanged ? iniName.str() : backup) + " for reading");
  }
  platform::WritableFile* newFile = replacement.createNewFile();
  if (!newFile) {
    replacement.rollBack();
    fileError(runtime,
              "**** ERROR **** Can't open " + inBrackets(iniName.view()) + " to write outputfile");
  }
  CopyingFile copying(*newFile, comparesContents(runtime.options));
  LineReader reader(*oldFile, oldName, rewriting.console, LongLines::Keep);
  LineWriter writer(copying, iniName.str(), rewriting.console);
  if (reader.startsWithUtf8Mark())
    writer.write(kUtf8Mark);
  rewriteIni(rewriting, &reader, writer, commands, replaces);
  writer.close();
  reader.close();
  if (skipUnchanged) {
    if (copying.copy() == oldText) {
      held.release();
      replacement.discard();
      if (runtime.options.verbose)
        runtime.console.printLine("No change to " + inBrackets(iniName.view()));
      return;
    }
    const bool hasBackup = announceOldBackup(runtime, oldBackup);
    held.release();
    if (hasBackup)
      deleteOldBackup(runtime, oldBackup);
    moveOldFileAway(runtime, replacement, iniName, backup);
  }
  replacement.commit();
  printDiff(runtime, iniName, oldText, copying.copy());
}

// True when a file of that name is there although it can't be opened for reading and writing (a
// write-only file, a directory): creating it anew would destroy it.
bool presentButUnusable(platform::FileSystem& files, const std::string& name) {
  if (files.openRead(name))
    return true;
  return errno != ENOENT;
}

void createMissing(Runtime& runtime, const ShortText& iniName, const std::string& target,
                   CommandList& commands, const ReplaceList& replaces) {
  if (runtime.options.verbose)
    runtime.console.printLine("Creating INI file " + inBrackets(iniName.view()));
  IniReplacement replacement(runtime, iniName.str(), target, {});
  platform::WritableFile* newFile = nullptr;
  if (!presentButUnusable(runtime.files, target))
    newFile = replacement.createNewFile();
  if (!newFile) {
    replacement.rollBack();
    fileError(runtime, "**** ERROR **** Can't create " + inBrackets(iniName.view()) +
                           " to write outputfile");
  }
  CopyingFile copying(*newFile, comparesContents(runtime.options));
  LineWriter writer(copying, iniName.str(), runtime.console);
  rewriteIni(runtime, nullptr, writer, commands, replaces);
  writer.close();
  replacement.commit();
  printDiff(runtime, iniName, {}, copying.copy());
}

/// A missing INI file with its backup and a new file of ormiva's beside it: a run was killed
/// between moving the INI file aside and putting the new one in place, so the backup is the
/// whole original. It goes back to the INI name (true) and this run edits it; else a /N run
/// would build a new file from the CMD file alone and the run after would delete the original
/// as the old backup. Anything else stays as it is.
bool restoreAfterInterruptedRun(Runtime& runtime, const ShortText& iniName,
                                const std::string& target, const std::string& backup) {
  platform::FileSystem& files = runtime.files;
  if (!fileExists(files, backup))
    return false;
  std::vector<std::string> leftovers;
  const platform::NewFileNaming naming = newFileNaming();
  for (int attempt = 0; attempt < naming.names; ++attempt) {
    std::string name = naming.name(target, attempt);
    if (files.exists(name))
      leftovers.push_back(std::move(name));
  }
  if (leftovers.empty())
    return false;
  // Said only once done: a rename that fails leaves the run as it would have been.
  if (!files.renameNoReplace(backup, target))
    return false;
  if (runtime.options.verbose) {
    runtime.console.printLine("Restoring " + inBrackets(iniName.view()) + " from " +
                              inBrackets(backup) + " left by an interrupted run");
  }
  // A leftover that can't be removed is harmless: no run takes its name for anything.
  for (const std::string& name : leftovers)
    files.remove(name);
  return true;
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
  if (commands.empty() && replaces.empty()) {
    if (runtime.options.verbose)
      runtime.console.printLine("No commands/replaces found");
    return;
  }
  // The name is found on the host first (drive mapped, letter case resolved); a symbolic link
  // there is followed: the file it finally names is edited and backed up beside it, and the link
  // stays as it is.
  const std::string target = runtime.files.finalTarget(hostFileName(runtime, iniName));
  if (isBackupFileName(target))
    ownBackupFile(runtime, iniName);
  const std::string backup = backupName(target, runtime.files.currentFolder());
  if (fileExists(runtime.files, target) ||
      restoreAfterInterruptedRun(runtime, iniName, target, backup)) {
    HeldConsole held(runtime.console);
    try {
      rewriteExisting(runtime, held, iniName, target, backup, commands, replaces);
    } catch (...) {
      // The run ends: what the rewrite printed tells why.
      held.release();
      throw;
    }
  } else if (runtime.options.createMissing) {
    createMissing(runtime, iniName, target, commands, replaces);
  } else {
    fileError(runtime, "**** ERROR **** Can't find " + inBrackets(iniName.view()));
  }
}

}  // namespace ormiva
