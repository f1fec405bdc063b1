#include "front_end/backup_name.h"

#include <string_view>

#include "base/text_functions.h"

namespace ormiva {

std::string backupName(std::string_view name) {
  const std::size_t split = name.find_last_of("\\/:");
  const std::size_t baseStart = split == std::string_view::npos ? 0 : split + 1;
  const std::string_view directory = name.substr(0, baseStart);
  std::string_view base = name.substr(baseStart);
  base = base.substr(0, base.find('.'));
  std::string result(directory.empty() ? std::string_view("./") : directory);
  result += base;
  result += ".bak";
  return result;
}

bool isBackupFileName(const ShortText& name) {
  const std::string_view text = name.view();
  return text.size() >= 4 && upperCase(text.substr(text.size() - 4)) == ".BAK";
}

}  // namespace ormiva
