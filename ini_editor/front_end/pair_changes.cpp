/*
 * Supports runs that compare an INI file's content before and after its rewrite, and ends runs on
 * files that are not text. When contents are compared, the old content is read into one string,
 * which serves the text check first and the comparison with the new content later. Otherwise that
 * string stays empty and the text check opens the file itself. The last step sets the changed flag
 * from the bytes and builds a line diff, which goes into the pair's result or to the console.
 */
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
  // Reading through LineReader hides differences in line ends, so k=old ended by CR LF or by LF
  // alone gives the same line.
  platform::MemoryFile file(std::make_shared<const std::string>(text));
  LineReader reader(file, name, runtime.console, LongLines::Keep);
  std::vector<std::string> lines;
  for (std::string line; reader.readLine(line);)
    lines.push_back(line);
  return lines;
}

}  // namespace

bool comparesContents(const Options& options) {
  return options.diff || options.skipUnchanged || options.json;
}

std::string oldContent(Runtime& runtime, const ShortText& iniName, const std::string& target) {
  std::string content;
  if (!comparesContents(runtime.options))
    return content;
  std::unique_ptr<platform::ReadableFile> file = runtime.files.openRead(target);
  // A null file skips readAll, so errno still holds the reason of the failed open.
  if (!file || !readAll(*file, content)) {
    runtimeError(runtime.console, kDiskReadError, "can't read <" + iniName.str() + ">",
                 platform::reasonText(errno));
  }
  return content;
}

void refuseUnlessText(Runtime& runtime, const ShortText& iniName, const std::string& target,
                      const std::string& oldText) {
  // Outside a comparing run oldText is empty whatever the file holds, so it can't be judged by it.
  if (comparesContents(runtime.options)) {
    if (!isTextContent(oldText))
      refuseNonText(runtime, iniName.view());
    return;
  }
  // Its failures are told as the rewrite's own reading of the INI file tells them.
  std::unique_ptr<platform::ReadableFile> file = runtime.files.openRead(target);
  if (!file) {
    fileError(runtime, "**** ERROR **** Can't open <" + iniName.str() + "> for reading",
              platform::reasonText(errno));
  }
  // An empty optional means the read failed; false means it worked and found something other than
  // text.
  const std::optional<bool> text = isTextFile(*file);
  if (!text) {
    runtimeError(runtime.console, kDiskReadError, "can't read <" + iniName.str() + ">",
                 platform::reasonText(errno));
  }
  if (!file->close()) {
    runtimeError(runtime.console, kDiskWriteError, "can't close <" + iniName.str() + ">",
                 platform::reasonText(errno));
  }
  if (!*text)
    refuseNonText(runtime, iniName.view());
}

void recordChanges(Runtime& runtime, const ShortText& iniName, const std::string& oldText,
                   const std::string& newText, PairResult& result) {
  // A created file counts as changed even when both texts are empty.
  result.changed = result.created || oldText != newText;
  if (!(runtime.options.diff || runtime.options.json) || oldText == newText)
    return;
  std::string diff = unifiedDiff(iniName.view(), linesOf(runtime, iniName.str(), oldText),
                                 linesOf(runtime, iniName.str(), newText));
  // With both --json and --diff the diff goes only into the result.
  if (runtime.options.json) {
    result.diff = std::move(diff);
  } else {
    runtime.console.write(diff);
  }
}

}  // namespace ormiva
