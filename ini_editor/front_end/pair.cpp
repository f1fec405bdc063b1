#include "front_end/pair.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/command_list.h"
#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/file_system.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "front_end/backup_name.h"
#include "front_end/cmd_reader.h"
#include "front_end/ini_replacement.h"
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

// The INI file is there (as `target` on the host, a link's final target): the old backup goes,
// the INI file becomes the backup, and the new INI file is written from it beside the INI file
// and put in its place when complete.
void rewriteExisting(Runtime& runtime, const ShortText& iniName, const std::string& target,
                     const std::string& backup, CommandList& commands,
                     const ReplaceList& replaces) {
  FileSystem& files = runtime.files;
  // Made on DOS, the old backup may be spelled in another letter case.
  const std::string oldBackup = hostBackupName(runtime, backup);
  // The old backup is deleted only here, with the INI file at hand to take its place: a missing
  // INI file may exist only as that backup (left by an earlier failed run).
  if (fileExists(files, oldBackup)) {
    if (runtime.options.verbose)
      runtime.console.printLine("Deleting old backup :" + oldBackup);
    if (!files.remove(oldBackup)) {
      fileError(runtime, "**** ERROR **** Can't delete old backupfile " + inBrackets(oldBackup));
    }
  }
  IniReplacement replacement(runtime, iniName.str(), target, backup);
  if (!replacement.moveOldFileAway()) {
    fileError(runtime, "**** ERROR **** Can't rename " + inBrackets(iniName.view()) + " to " +
                           inBrackets(backup));
  }
  std::unique_ptr<ReadableFile> oldFile = files.openRead(backup);
  if (!oldFile) {
    replacement.rollBack();
    fileError(runtime, "**** ERROR **** Can't open " + inBrackets(backup) + " for reading");
  }
  WritableFile* newFile = replacement.createNewFile();
  if (!newFile) {
    replacement.rollBack();
    fileError(runtime,
              "**** ERROR **** Can't open " + inBrackets(iniName.view()) + " to write outputfile");
  }
  LineReader reader(*oldFile, backup, runtime.console, LongLines::Keep);
  LineWriter writer(*newFile, iniName.str(), runtime.console);
  rewriteIni(runtime, &reader, writer, commands, replaces);
  writer.close();
  if (!oldFile->close()) {
    runtimeError(runtime.console, kDiskWriteError,
                 "can't close " + inBrackets(backup) + ": " + std::strerror(errno));
  }
  replacement.commit();
}

// True when a file of that name is there although it can't be opened for reading and writing (a
// write-only file, a directory): creating it anew would destroy it.
bool presentButUnusable(FileSystem& files, const std::string& name) {
  if (files.openRead(name))
    return true;
  return errno != ENOENT;
}

void createMissing(Runtime& runtime, const ShortText& iniName, const std::string& target,
                   CommandList& commands, const ReplaceList& replaces) {
  if (runtime.options.verbose)
    runtime.console.printLine("Creating INI file " + inBrackets(iniName.view()));
  IniReplacement replacement(runtime, iniName.str(), target, {});
  WritableFile* newFile = nullptr;
  if (!presentButUnusable(runtime.files, target))
    newFile = replacement.createNewFile();
  if (!newFile) {
    replacement.rollBack();
    fileError(runtime, "**** ERROR **** Can't create " + inBrackets(iniName.view()) +
                           " to write outputfile");
  }
  LineWriter writer(*newFile, iniName.str(), runtime.console);
  rewriteIni(runtime, nullptr, writer, commands, replaces);
  writer.close();
  replacement.commit();
}

}  // namespace

bool fileExists(FileSystem& files, const std::string& name) {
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
  if (fileExists(runtime.files, target)) {
    rewriteExisting(runtime, iniName, target, backup, commands, replaces);
  } else if (runtime.options.createMissing) {
    createMissing(runtime, iniName, target, commands, replaces);
  } else {
    fileError(runtime, "**** ERROR **** Can't find " + inBrackets(iniName.view()));
  }
}

}  // namespace ormiva
