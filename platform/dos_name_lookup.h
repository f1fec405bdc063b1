#pragma once
// DOS file names on a host whose names keep letter case.
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace platform {

/// Where a DOS file name was found on the host.
struct FoundName {
  std::string path;        ///< the host path to use
  bool ambiguous = false;  ///< a part matched several entries, none of them spelled as given
  int error = 0;  ///< errno when a folder on the way could not be listed (not for a missing one)
};

/// Finds `name` as DOS would, on a host whose names keep letter case. A name that is there as
/// written is used as written. Else it is looked up part by part from the left, "\" separating
/// parts as "/" does: each part is the entry of its folder that equals it ignoring ASCII letter
/// case (the exact spelling wins among several; several others make the name ambiguous, which
/// the caller reports in its own words). There is no backtracking: the first part without a
/// match ends the look-up and, with the rest of the name, keeps the spelling given, so a new file
/// is made under its own spelling in the folder found. A name none of whose parts is there is
/// used as written. A folder that is there but can't be listed (anything but ENOENT and ENOTDIR)
/// is an error, never taken for a name that is not there: the caller reports it.
FoundName findDosName(FileSystem& files, std::string_view name);

}  // namespace platform
