#pragma once
// DOS_DRIVES: the host folders that stand for DOS drive letters.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The host folder of each drive letter A to Z that DOS_DRIVES maps; empty for a letter it does
/// not map.
using DriveTable = std::array<std::string, 26>;

/// DOS_DRIVES as read: the table, or the first entry that is wrong.
struct DriveTableParse {
  DriveTable drives;                    ///< complete only when `badEntry` is empty
  std::optional<std::string> badEntry;  ///< the wrong entry, without the blanks around it
};

/// Reads a DOS_DRIVES text such as "C=/srv/win31/c;F=/srv/netware/sys": entries between ";",
/// blanks around them and empty entries ignored, each a letter A to Z in either case, "=" and a
/// folder that is not empty. A letter given twice is wrong too: which folder was meant is unclear.
/// The caller reports a wrong entry in its own words.
DriveTableParse parseDriveTable(std::string_view text);

/// `name` with its drive letter and ":" replaced by the folder mapped to the letter and every
/// "\" after it read as "/": "C:\WINDOWS\WIN.CFG" gives "/srv/win31/c/WINDOWS/WIN.CFG", and
/// "C:WIN.CFG" (the host keeps no current folder per drive) the folder's "WIN.CFG". Nothing when
/// `name` does not begin with a mapped letter and ":".
std::optional<std::string> mapDrive(const DriveTable& drives, std::string_view name);

}  // namespace platform
