#include "front_end/key_values.h"

#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <set>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_functions.h"
#include "base/text_kind.h"
#include "front_end/pause_free_console.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "rewrite/key_line_scan.h"
#include "rewrite/key_parts.h"
#include "rewrite/line_classes.h"

namespace ormiva {
namespace {

std::unique_ptr<platform::ReadableFile> openIni(Runtime& runtime, const ShortText& iniName) {
  std::unique_ptr<platform::ReadableFile> file =
      runtime.files.openRead(hostFileName(runtime, iniName));
  if (!file) {
    const int reason = errno;
    if (!runtime.options.silent)
      runtime.console.printLine("ormiva: can't open " + iniName.str() + ": " +
                                platform::reasonText(reason));
    platform::endProgram(2);
  }
  return file;
}

/// Prints INI text on standard output: under --utf8 or --codepage=N in UTF-8, else as the file
/// holds it. Bytes without a character in the code page are printed as they are.
struct ValuePrinter {
  Console& console;
  int codePage;
  void printLine(std::string_view text) const {
    const std::optional<std::string> converted =
        codePage == 0 ? std::nullopt
                      : platform::convertText(text, codePage, platform::Conversion::ToUtf8);
    console.printLine(converted ? std::string_view(*converted) : text);
  }
};

// Named as a "[section]key" takes it, so each name printed can be asked for again.
bool printSectionNames(const ValuePrinter& values, LineReader& reader) {
  std::set<std::string> printed;
  std::string line;
  while (reader.readLine(line)) {
    trimLineEnd(line);
    if (classifyLine(line) != LineClass::SectionHeader)
      continue;
    const std::string_view name = std::string_view(line).substr(1, line.find(']') - 1);
    if (printed.insert(upperCase(name)).second)
      values.printLine(name);
  }
  return true;
}

bool printKeyLines(const ValuePrinter& values, LineReader& reader, const KeyName& wanted) {
  bool found = false;
  forEachKeyLine(reader, [&](std::string_view section, std::string_view line) {
    if (section != wanted.section)
      return true;
    const KeyValue keyValue = splitKeyValue(line);
    if (wanted.key.empty()) {
      std::string text(keyValue.key);
      values.printLine(text.append("=").append(keyValue.value));
      found = true;
    } else if (equalsIgnoringCase(keyValue.key, wanted.key)) {
      values.printLine(keyValue.value);
      found = true;
    }
    return true;
  });
  return found;
}

}  // namespace

std::optional<KeyName> parseKeyName(std::string_view text) {
  const std::size_t close = text.find(']');
  if (text.empty() || text[0] != '[' || close == text.npos)
    return std::nullopt;
  KeyName name{upperCase(text.substr(0, close + 1)), std::string(text.substr(close + 1))};
  // The rewrite pass names the lines in front of the first header by the empty section.
  if (name.section == "[]")
    name.section.clear();
  return name;
}

int printRequested(Runtime& runtime, const ShortText& iniName, const ShortText& keyName) {
  // Standard output holds the values alone: a script reads them into a variable.
  PauseFreeConsole messages(runtime.console, WrittenTo::StandardError);
  Runtime reading = sameRunWith(runtime, messages);
  try {
    readDriveTable(reading);
    std::unique_ptr<platform::ReadableFile> file = openIni(reading, iniName);
    LineReader reader(*file, iniName.str(), messages, LongLines::Keep);
    // Its first block tells a file that is no text (nothing is touched, so no more is read for
    // it): its lines would be junk.
    if (!isTextContent(reader.bufferedBytes())) {
      if (!runtime.options.silent)
        messages.printLine("ormiva: " + iniName.str() + " is not a text file (UTF-16 or binary)");
      return 2;
    }
    const int codePage = runtime.options.codePage;
    const ValuePrinter values{runtime.console, codePage};
    // The key is asked for in UTF-8 too; one the code page can't hold is in no line.
    const std::optional<std::string> key =
        codePage == 0
            ? std::optional<std::string>(keyName.str())
            : platform::convertText(keyName.view(), codePage, platform::Conversion::FromUtf8);
    bool found = false;
    if (runtime.options.sections) {
      found = printSectionNames(values, reader);
    } else if (const std::optional<KeyName> wanted = key ? parseKeyName(*key) : std::nullopt) {
      found = printKeyLines(values, reader, *wanted);
    }
    reader.close();
    return found ? 0 : 1;
  } catch (const platform::ProgramExit&) {
    // grep's convention: whatever the error, 2 tells it from a key that is not there.
    return 2;
  } catch (const std::bad_alloc&) {
    messages.printLine(kOutOfMemoryLine);
    return 2;
  }
}

}  // namespace ormiva
