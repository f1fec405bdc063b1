#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ormiva {

/// The unified diff of `oldLines` and `newLines` (lines without their line ends), both named
/// `name`, with three lines of context: "--- name", "+++ name", then the hunks, each line ended by
/// "\n". The changes are those of a shortest edit script (dtl's). Empty when the lines are the
/// same.
std::string unifiedDiff(std::string_view name, const std::vector<std::string>& oldLines,
                        const std::vector<std::string>& newLines);

}  // namespace ormiva
