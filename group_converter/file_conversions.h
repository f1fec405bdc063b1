#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "group_decompiler.h"
#include "platform/dos_drives.h"
#include "platform/dos_name_lookup.h"
#include "platform/file_system.h"
#include "platform/lock_set.h"

namespace tavlin {

/// What the long options ask of a conversion.
struct TextOptions {
  int codePage = 0;     ///< GRI text in UTF-8, group texts in this code page; 0: the same bytes
  bool strict = false;  ///< creating refuses every GRI line that would be warned about
};

/// The host path of a GRP or GRI name as the user wrote it (ambiguous, or a folder on the way
/// that can't be listed, as platform::findDosName tells). A name that begins with a letter that
/// `drives` maps and ":" is that folder and the rest of the name, "\" read as "/"
/// ("C:\GROUPS\MAIN.GRP" gives "/srv/win31/c/GROUPS/MAIN.GRP"); then it is looked up as DOS
/// would where it is not there as written.
platform::FoundName hostPath(platform::FileSystem& files, const platform::DriveTable& drives,
                             std::string_view name);

/// Writes the GRI file `griName` for the GRP file `grpName` (the /d run). The GRP file is checked
/// first, so a missing or invalid one leaves any GRI file untouched, and the new GRI file replaces
/// the old one only when complete. Returns when the GRI file is in place; any failure ends the run
/// with its message on `console` and its exit code. Both names reach `files` through `drives` and
/// the look-up ignoring letter case; messages show them as given, and an ambiguous one is a file
/// that can't be opened or created. A new file is written beside its target as
/// "<target>.tavlin-new" (a number after it when that is taken) and renamed over it. The output
/// file is changed under the lock of its folder, waited for up to `lockWait` seconds while
/// another run holds it (then the run ends, nothing changed); under it the new files that killed
/// runs left beside the output go.
void decompileGroupFile(platform::FileSystem& files, const platform::DriveTable& drives,
                        const std::string& grpName, const std::string& griName,
                        bool commandSections, const Clock& clock, std::ostream& console,
                        const TextOptions& text = {},
                        int lockWait = platform::kDefaultLockWaitSeconds);

/// Builds the GRP file `grpName` from the GRI file `griName` (the /c run), keeping an old GRP
/// file under its name with the last character replaced by "b" unless an older backup is there;
/// the GRP name holds the old group or the new one at every instant. When the old file is a
/// group, its items' icon images go to the new items that match them; an old group that can't be
/// read ends the run. Returns when the new group is in place; any failure ends the run with its
/// message on `console` and its exit code, and with the old GRP file as it was. The names go
/// through `drives`, and the GRP file is locked, as for decompileGroupFile; a GRP file missing
/// beside its backup and a leftover (a run killed between the two renames) is restored from the
/// backup first.
void createGroupFile(platform::FileSystem& files, const platform::DriveTable& drives,
                     const std::string& grpName, const std::string& griName, bool commandSections,
                     std::ostream& console, const TextOptions& text = {},
                     int lockWait = platform::kDefaultLockWaitSeconds);

}  // namespace tavlin
