#include "conditions/ini_key_lookup.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "base/dos_file_names.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_functions.h"
#include "platform/file_system.h"
#include "rewrite/key_line_scan.h"
#include "rewrite/key_parts.h"

namespace ormiva {

bool iniHasKey(Runtime& runtime, const ShortText& iniName, std::string_view word) {
  // "[section]key" names a key of one section; anything else is a key of any section.
  std::string section;
  std::string_view key = word;
  const std::size_t close = word.starts_with('[') ? word.find(']') : word.npos;
  const bool anySection = close == word.npos;
  if (!anySection) {
    section = upperCase(word.substr(0, close + 1));
    key = word.substr(close + 1);
  }
  if (key.empty())
    return false;
  auto file = runtime.files.openRead(hostFileName(runtime, iniName));
  if (!file) {
    // A file that is not there has no keys; one that is there but can't be read must not pass
    // for one without keys, or the run would drop or keep lines it was told not to.
    if (errno == ENOENT || errno == ENOTDIR)
      return false;
    runtimeError(runtime.console, kDiskReadError, "can't open <" + iniName.str() + ">",
                 platform::reasonText(errno));
  }
  LineReader reader(*file, iniName.str(), runtime.console, LongLines::Keep);
  bool found = false;
  forEachKeyLine(reader, [&](std::string_view lineSection, std::string_view line) {
    found =
        (anySection || lineSection == section) && equalsIgnoringCase(splitKeyValue(line).key, key);
    return !found;
  });
  reader.close();
  return found;
}

}  // namespace ormiva
