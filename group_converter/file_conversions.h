#pragma once
#include <ostream>
#include <string>

#include "dos_names.h"
#include "file_system.h"
#include "group_decompiler.h"

namespace tavlin {

/// What the long options ask of a conversion.
struct TextOptions {
  int codePage = 0;     ///< GRI text in UTF-8, group texts in this code page; 0: the same bytes
  bool strict = false;  ///< creating refuses every GRI line that would be warned about
};

/// Writes the GRI file `griName` for the GRP file `grpName` (the /d run). The GRP file is checked
/// first, so a missing or invalid one leaves any GRI file untouched, and the new GRI file replaces
/// the old one only when complete. Returns when the GRI file is in place; any failure ends the run
/// with its message on `console` and its exit code. Both names reach `files` through `drives` and
/// the look-up ignoring letter case; messages show them as given, and an ambiguous one is a file
/// that can't be opened or created.
void decompileGroupFile(FileSystem& files, const DriveFolders& drives, const std::string& grpName,
                        const std::string& griName, bool commandSections, const Clock& clock,
                        std::ostream& console, const TextOptions& text = {});

/// Builds the GRP file `grpName` from the GRI file `griName` (the /c run), keeping an old GRP
/// file under its name with the last character replaced by "b" unless an older backup is there.
/// When the old file is a group, its items' icon images go to the new items that match them.
/// Returns when the new group is in place; any failure ends the run with its message on `console`
/// and its exit code, and with the old GRP file as it was. The names go through `drives` as for
/// decompileGroupFile.
void createGroupFile(FileSystem& files, const DriveFolders& drives, const std::string& grpName,
                     const std::string& griName, bool commandSections, std::ostream& console,
                     const TextOptions& text = {});

}  // namespace tavlin
