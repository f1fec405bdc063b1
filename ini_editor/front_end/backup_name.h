#pragma once
#include <string>
#include <string_view>

namespace ormiva {

/// The backup of INI file `name`: its directory part (up to the last "\", "/" or ":";
/// `currentFolder` when there is none), its base name up to the last "." (dots that begin it stay),
/// and ".bak". "C:\WIN\SYSTEM.INI" gives "C:\WIN\SYSTEM.bak", "WIN.INI" gives "./WIN.bak",
/// "app.conf.ini" gives "./app.conf.bak". Never cut, so it always ends in ".bak".
std::string backupName(std::string_view name, std::string_view currentFolder = "./");

/// True when `name` ends in ".bak" in any letter case: such an INI file would be its own backup.
bool isBackupFileName(std::string_view name);

}  // namespace ormiva
