#pragma once
#include <string>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

/// Reads DOS_DRIVES into the run's drive table; a wrong entry ends the run with exit code 1 after
/// an error message naming it (unless silent), before any file is touched.
void readDriveTable(Runtime& runtime);

/// The host path of INI, CMD or ICM file `name` as the user wrote it: its drive letter mapped
/// (DOS_DRIVES), then looked up ignoring letter case where it is not there as written. With /V
/// a name that this changes is shown once a run, as "Using <path> for <name>". An ambiguous name,
/// or one in a folder that can't be listed, ends the run with exit code 1 and an error message
/// naming it as written.
std::string hostFileName(Runtime& runtime, const ShortText& name);

/// Backup `built` (a host path) looked up ignoring letter case, so an old backup in another
/// letter case is found; an ambiguous one ends the run with exit code 1.
std::string hostBackupName(Runtime& runtime, const std::string& built);

}  // namespace ormiva
