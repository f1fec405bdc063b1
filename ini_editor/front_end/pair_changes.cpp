#include "front_end/pair_changes.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/console.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_kind.h"
#include "front_end/unified_diff.h"
#include "platform/memory_file.h"

namespace ormiva {
namespace {

/// The lines of `text` as a run reads them from an INI file.
std::vector<std::string> linesOf(Runtime& runtime, const std::string& name,
                                 const std::string& text) {
  platform::MemoryFile file(std::make_shared<const std::string>(text));
  LineReader reader(file, name, runtime.console, LongLines::Keep);
  std::vector<std::string> lines;
  for (std::string line; reader.readLine(line);)
    lines.push_back(line);
  return lines;
}

}  // namespace

bool comparesContents(const Options& options) {
  return options.diff || options.skipUnchanged;
}

std::string oldContent(Runtime& runtime, const ShortText& iniName, const std::string& target) {
  std::string content;
  if (!comparesContents(runtime.options))
    return content;
  std::unique_ptr<platform::ReadableFile> file = runtime.files.openRead(target);
  if (!file || !readAll(*file, content)) {
    runtimeError(runtime.console, kDiskReadError,
                 "can't read <" + iniName.str() + ">: " + platform::reasonText(errno));
  }
  return content;
}

void refuseUnlessText(Runtime& runtime, const ShortText& iniName, const std::string& target,
                      const std::string& oldText) {
  std::optional<bool> text;
  if (comparesContents(runtime.options)) {
    text = isTextContent(oldText);
  } else if (std::unique_ptr<platform::ReadableFile> file = runtime.files.openRead(target)) {
    text = isTextFile(*file);
  }
  if (!text) {
    runtimeError(runtime.console, kDiskReadError,
                 "can't read <" + iniName.str() + ">: " + platform::reasonText(errno));
  }
  if (!*text)
    refuseNonText(runtime, iniName.view());
}

void printDiff(Runtime& runtime, const ShortText& iniName, const std::string& oldText,
               const std::string& newText) {
  if (!runtime.options.diff || oldText == newText)
    return;
  runtime.console.write(unifiedDiff(iniName.view(), linesOf(runtime, iniName.str(), oldText),
                                    linesOf(runtime, iniName.str(), newText)));
}

}  // namespace ormiva
