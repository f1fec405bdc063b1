#include "front_end/backup_name.h"

#include <algorithm>
#include <string_view>

#include "base/text_functions.h"

namespace ormiva {

std::string backupName(std::string_view text, std::string_view currentFolder) {
  const std::size_t split = text.find_last_of("\\/:");
  const std::size_t baseStart = split == std::string_view::npos ? 0 : split + 1;
  const std::string_view directory = text.substr(0, baseStart);
  std::string_view base = text.substr(baseStart);
  // The extension follows the last dot: on DOS, with one dot at most, that is the first one, and
  // "app.conf.ini" and "app.local.ini" must not share one backup. Dots that begin the name are
  // part of it, so ".profile" gets a backup of its own too.
  const std::size_t nameStart = std::min(base.find_first_not_of('.'), base.size());
  const std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos && dot >= nameStart)
    base = base.substr(0, dot);
  std::string result(directory.empty() ? currentFolder : directory);
  result += base;
  result += ".bak";
  return result;
}

bool isBackupFileName(std::string_view text) {
  // The length test comes first, as size() - 4 would wrap for shorter names.
  return text.size() >= 4 && upperCase(text.substr(text.size() - 4)) == ".BAK";
}

}  // namespace ormiva
