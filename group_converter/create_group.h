#pragma once
#include <ostream>
#include <string>

namespace tavlin {

/// Builds the GRP file `grpName` from the GRI file `griName`, keeping an old GRP file under its
/// name with the last character replaced by "b". Returns after the write; any failure ends the
/// run with its message on `console` and its exit code.
void createGroup(const std::string& grpName, const std::string& griName, bool commandSections,
                 std::ostream& console);

}  // namespace tavlin
