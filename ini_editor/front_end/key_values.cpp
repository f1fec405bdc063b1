#include "front_end/key_values.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_functions.h"
#include "platform/file_system.h"
#include "rewrite/key_line_scan.h"
#include "rewrite/key_parts.h"

namespace ormiva {

std::optional<KeyName> parseKeyName(std::string_view text) {
  const std::size_t close = text.find(']');
  if (text.empty() || text[0] != '[' || close == text.npos || close + 1 == text.size())
    return std::nullopt;
  KeyName name{upperCase(text.substr(0, close + 1)), std::string(text.substr(close + 1))};
  // The rewrite pass names the lines in front of the first header by the empty section.
  if (name.section == "[]")
    name.section.clear();
  return name;
}

int printKeyValues(Runtime& runtime, const ShortText& iniName, const ShortText& keyName) {
  const std::optional<KeyName> wanted = parseKeyName(keyName.view());
  if (!wanted)
    return 1;  // the command line parser refuses such a name
  std::unique_ptr<platform::ReadableFile> file =
      runtime.files.openRead(hostFileName(runtime, iniName));
  if (!file) {
    fileError(runtime, errno == ENOENT
                           ? "**** ERROR **** Can't find <" + iniName.str() + ">"
                           : "**** ERROR **** Can't open <" + iniName.str() + "> for reading");
  }
  LineReader reader(*file, iniName.str(), runtime.console, LongLines::Keep);
  bool found = false;
  forEachKeyLine(reader, [&](std::string_view section, std::string_view line) {
    const KeyValue keyValue = splitKeyValue(line);
    if (section == wanted->section && equalsIgnoringCase(keyValue.key, wanted->key)) {
      runtime.console.printLine(keyValue.value);
      found = true;
    }
    return true;
  });
  reader.close();
  return found ? 0 : 1;
}

}  // namespace ormiva
