#pragma once
#include <optional>
#include <string>

namespace ormiva {

/// What one pair that ran to its end did, for a machine-readable result.
struct PairResult {
  std::string iniName;                ///< as the user wrote it
  std::optional<std::string> file;    ///< the host file edited; none when nothing was looked at
  std::string cmdName;                ///< as the user wrote it
  bool created = false;               ///< the INI file was made anew (/N)
  bool changed = false;               ///< its new bytes differ from the old ones, or it was created
  std::optional<std::string> backup;  ///< the host name of the backup written; none when none
  std::string diff;                   ///< the unified diff of the pair; empty when no line differs
};

}  // namespace ormiva
