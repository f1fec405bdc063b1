#pragma once
#include "platform/file_replacement.h"

namespace ormiva {

/// How ormiva names the new file it writes beside a file it replaces: the target's name and
/// ".ormiva-new", then with a number after it when that is taken. Never a name that a run takes
/// for an INI file or its backup; a later run looks for exactly these to tell a file left by a
/// run that was killed.
inline platform::NewFileNaming newFileNaming() {
  return {".ormiva-new", 100};
}

}  // namespace ormiva
