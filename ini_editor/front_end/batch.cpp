#include "front_end/batch.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/expand_variables.h"
#include "base/file_system.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_functions.h"
#include "conditions/condition.h"
#include "front_end/pair.h"

namespace ormiva {

void processBatch(Runtime& runtime, const ShortText& icmName) {
  Console& console = runtime.console;
  if (runtime.options.verbose)
    console.printLine("Reading ICM-File <" + icmName.str() + ">");
  std::unique_ptr<ReadableFile> file = runtime.files.openRead(hostFileName(runtime, icmName));
  if (!file)
    fileError(runtime, "**** ERROR **** Can't open ICMFile <" + icmName.str() + ">");
  LineReader reader(*file, icmName.str(), console, LongLines::Cut);
  std::string text;
  while (reader.readLine(text)) {
    // Expansion comes first, so comments and conditions may use variables too.
    ShortText line = expandVariables(runtime, ShortText(text));
    if (!line.empty() && line[0] == ';')
      continue;
    if (line.size() > 1 && line[0] == 'I')
      evaluateCondition(runtime, line, nullptr);
    int position = 1;
    const ShortText iniName(scanWord(line.view(), position));
    while (position <= static_cast<int>(line.size()) &&
           isBlankOrTab(line[static_cast<std::size_t>(position - 1)])) {
      ++position;
    }
    const ShortText cmdName(scanWord(line.view(), position));
    if (iniName.empty() || cmdName.empty())
      continue;
    if (runtime.options.verbose)
      console.printLine(iniName.str() + " " + cmdName.str());
    processPair(runtime, iniName, cmdName);
  }
  if (!file->close()) {
    runtimeError(console, kDiskWriteError,
                 "can't close <" + icmName.str() + ">: " + std::strerror(errno));
  }
}

}  // namespace ormiva
