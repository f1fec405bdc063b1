#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "file_system.h"

namespace tavlin {

/// The host folder of each drive letter A to Z that DOS_DRIVES maps; empty where it maps none.
using DriveFolders = std::array<std::string, 26>;

/// DOS_DRIVES as read: the folders, or the entry that is wrong.
struct DriveList {
  DriveFolders folders;                   ///< complete only without `wrongEntry`
  std::optional<std::string> wrongEntry;  ///< the first wrong entry, without blanks around it
};

/// Reads DOS_DRIVES ("C=/srv/win31/c;F=/srv/netware/sys"): entries between ";", blanks around
/// them and empty entries ignored; each a letter A to Z in either case, "=", and a folder that is
/// not empty. A letter mapped twice is wrong too: either folder could be meant.
DriveList readDriveList(std::string_view text);

/// The host path of a GRP or GRI name as the user wrote it, or nothing when it is ambiguous. A
/// name that begins with a mapped letter and ":" is that folder and the rest of the name, "\"
/// read as "/" ("C:\GROUPS\MAIN.GRP" gives "/srv/win31/c/GROUPS/MAIN.GRP"). Then, as by
/// findIgnoringCase, the name is looked up as DOS would where it is not there as written.
std::optional<std::string> hostPath(FileSystem& files, const DriveFolders& drives,
                                    std::string_view name);

/// `path` where it is there as written; else looked up from the left part by part ("\" and "/"
/// both separate), each part the one entry of its folder equal to it ignoring ASCII letter case,
/// the exact spelling first. The first part without a match keeps its spelling with the rest, so
/// a new file is made as given in the folder found; nothing when a part matches several entries
/// none of which is spelled as given.
std::optional<std::string> findIgnoringCase(FileSystem& files, std::string_view path);

}  // namespace tavlin
