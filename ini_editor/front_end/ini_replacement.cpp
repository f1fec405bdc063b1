#include "front_end/ini_replacement.h"

#include <cerrno>

#include "base/console.h"
#include "base/new_file_naming.h"
#include "base/program_exit.h"

namespace ormiva {

IniReplacement::IniReplacement(Runtime& runtime, std::string iniName, std::string target,
                               std::string backup)
    : runtime_(runtime),
      iniName_(std::move(iniName)),
      target_(target),
      backup_(std::move(backup)),
      replacement_(runtime.files, std::move(target), newFileNaming()) {}

IniReplacement::~IniReplacement() {
  try {
    rollBack();
  } catch (...) {
    // Out of memory for the message: the files are as the roll-back left them.
  }
}

platform::WritableFile* IniReplacement::createNewFile() {
  platform::WritableFile* file = replacement_.createNewFile();
  if (!file)
    return nullptr;
  // Set before anything is written: the content is never readable to more users than the old
  // file was.
  if (!backup_.empty() && !replacement_.copyAttributesFrom(target_))
    return nullptr;
  return file;
}

void IniReplacement::commit() {
  if (!replacement_.putInPlace(false))
    cantWrite();
  finishInPlace();
}

bool IniReplacement::commitKeepingBackup() {
  if (!replacement_.putInPlaceKeeping(backup_)) {
    // The backup made, the new file could not take the INI file's place.
    if (!replacement_.backup().empty())
      cantWrite();
    return false;
  }
  finishInPlace();
  return true;
}

void IniReplacement::cantWrite() {
  runtimeError(runtime_.console, kDiskWriteError,
               "can't write <" + iniName_ + ">: " + platform::reasonText(errno));
}

void IniReplacement::finishInPlace() {
  // In place but not yet safe on the disk: a failure now still rolls back, so the run that
  // reports it leaves the files as it found them.
  if (!replacement_.flushFolder()) {
    runtimeError(runtime_.console, kDiskWriteError,
                 "can't flush the folder of <" + iniName_ + ">: " + platform::reasonText(errno));
  }
  replacement_.finish();
}

void IniReplacement::rollBack() {
  // A new file that can't be removed is harmless: no run takes its name for anything.
  if (!replacement_.rollBack() && !runtime_.options.silent) {
    runtime_.console.printLine("**** ERROR **** Can't rename <" + backup_ + "> back to <" +
                               iniName_ + ">: " + platform::reasonText(errno));
  }
}

}  // namespace ormiva
