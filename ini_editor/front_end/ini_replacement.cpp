#include "front_end/ini_replacement.h"

#include <cerrno>
#include <cstring>

#include "base/console.h"
#include "base/new_file_beside.h"
#include "base/program_exit.h"

namespace ormiva {

IniReplacement::IniReplacement(Runtime& runtime, std::string iniName, std::string target,
                               std::string backup)
    : runtime_(runtime),
      iniName_(std::move(iniName)),
      target_(std::move(target)),
      backup_(std::move(backup)) {}

IniReplacement::~IniReplacement() {
  try {
    rollBack();
  } catch (...) {
    // Out of memory for the message: the files are as the roll-back left them.
  }
}

bool IniReplacement::moveOldFileAway() {
  movedAway_ = runtime_.files.renameNoReplace(target_, backup_);
  return movedAway_;
}

WritableFile* IniReplacement::createNewFile() {
  NewFileBeside created = createNewFileBeside(runtime_.files, target_);
  if (!created.file)
    return nullptr;
  newName_ = std::move(created.name);
  newFile_ = std::move(created.file);
  created_ = true;
  // Set before anything is written: the content is never readable to more users than the old
  // file was (which may still stand under its own name).
  if (!backup_.empty() && !runtime_.files.copyAttributes(movedAway_ ? backup_ : target_, newName_))
    return nullptr;
  return newFile_.get();
}

void IniReplacement::commit() {
  newFile_.reset();
  if (!runtime_.files.renameNoReplace(newName_, target_)) {
    runtimeError(runtime_.console, kDiskWriteError,
                 "can't write <" + iniName_ + ">: " + std::strerror(errno));
  }
  // In place but not yet safe on the disk: a failure now still rolls back, so the run that
  // reports it leaves the files as it found them.
  newName_ = target_;
  if (!runtime_.files.syncFolder(target_)) {
    runtimeError(runtime_.console, kDiskWriteError,
                 "can't flush the folder of <" + iniName_ + ">: " + std::strerror(errno));
  }
  finished_ = true;
}

void IniReplacement::discard() {
  finished_ = true;
  newFile_.reset();
  if (!runtime_.files.remove(newName_)) {
    runtimeError(runtime_.console, kDiskWriteError,
                 "can't delete the new copy of <" + iniName_ + ">: " + std::strerror(errno));
  }
}

void IniReplacement::rollBack() {
  if (finished_)
    return;
  finished_ = true;
  newFile_.reset();
  // A new file that can't be removed is harmless: no run takes its name for anything.
  if (created_)
    runtime_.files.remove(newName_);
  if (movedAway_ && !runtime_.files.renameNoReplace(backup_, target_) && !runtime_.options.silent) {
    runtime_.console.printLine("**** ERROR **** Can't rename <" + backup_ + "> back to <" +
                               iniName_ + ">: " + std::strerror(errno));
  }
}

}  // namespace ormiva
