#pragma once
#include <string>

#include "base/runtime.h"
#include "base/short_text.h"
#include "platform/file_system.h"

namespace ormiva {

/// True when `name` is not empty and can be opened for reading and writing; false with errno set
/// when not, so a read-only file counts as missing here, though errno tells it apart.
bool fileExists(platform::FileSystem& files, const std::string& name);

/// Edits INI file `iniName` by CMD file `cmdName`: reads the commands, keeps the old file as its
/// backup and writes the new one from it (or creates it with /N). Returns when done or when there
/// was nothing to do, having handed the console what it did; ends the run with exit code 1 on a
/// file error ("Can't find" for a missing INI file, "Can't open ...: reason" for one that is
/// there but can't be opened for reading and writing).
void processPair(Runtime& runtime, const ShortText& iniName, const ShortText& cmdName);

}  // namespace ormiva
