#include "front_end/batch.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/expand_variables.h"
#include "base/file_system.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_functions.h"
#include "conditions/condition.h"
#include "front_end/pair.h"
#include "front_end/pair_line.h"

namespace ormiva {
namespace {

/// Every line of ICM file `icmName`, as read.
std::vector<std::string> readIcmFile(Runtime& runtime, const ShortText& icmName) {
  std::unique_ptr<ReadableFile> file = runtime.files.openRead(hostFileName(runtime, icmName));
  if (!file)
    fileError(runtime, "**** ERROR **** Can't open ICMFile <" + icmName.str() + ">");
  LineReader reader(*file, icmName.str(), runtime.console, LongLines::Cut);
  std::vector<std::string> lines;
  std::string text;
  while (reader.readLine(text))
    lines.push_back(text);
  if (!file->close()) {
    runtimeError(runtime.console, kDiskWriteError,
                 "can't close <" + icmName.str() + ">: " + std::strerror(errno));
  }
  return lines;
}

[[noreturn]] void unterminatedQuote(Runtime& runtime, const ShortText& icmName,
                                    std::size_t lineNumber) {
  fileError(runtime, "**** ERROR **** Missing closing quote in ICMFile <" + icmName.str() +
                         "> line " + std::to_string(lineNumber));
}

/// Ends the run at the first pair line with an unterminated quote in a name field, before any
/// pair is edited. Conditions are not evaluated: their words are passed over, so a line fails
/// whether or not its condition would hold.
void checkQuotes(Runtime& runtime, const ShortText& icmName,
                 const std::vector<std::string>& lines) {
  // Expanded as the batch will expand them, without the warnings it prints then.
  Runtime quiet = runtime;
  quiet.options.silent = true;
  quiet.options.verbose = false;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const ShortText line = expandVariables(quiet, ShortText(lines[index]));
    if (!line.empty() && line[0] == ';')
      continue;
    const int start = line.size() > 1 && line[0] == 'I' ? conditionTextStart(line.view()) : 1;
    if (splitPairLine(copyRange(line.view(), start, static_cast<int>(line.size())))
            .unterminatedQuote)
      unterminatedQuote(runtime, icmName, index + 1);
  }
}

}  // namespace

void processBatch(Runtime& runtime, const ShortText& icmName) {
  Console& console = runtime.console;
  if (runtime.options.verbose)
    console.printLine("Reading ICM-File <" + icmName.str() + ">");
  const std::vector<std::string> lines = readIcmFile(runtime, icmName);
  checkQuotes(runtime, icmName, lines);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    // Expansion comes first, so comments and conditions may use variables too.
    ShortText line = expandVariables(runtime, ShortText(lines[index]));
    if (!line.empty() && line[0] == ';')
      continue;
    if (line.size() > 1 && line[0] == 'I')
      evaluateCondition(runtime, line, nullptr);
    const PairLine pair = splitPairLine(line.view());
    if (pair.unterminatedQuote)
      unterminatedQuote(runtime, icmName, index + 1);
    if (pair.iniName.empty() || pair.cmdName.empty())
      continue;
    if (runtime.options.verbose)
      console.printLine(pair.iniName.str() + " " + pair.cmdName.str());
    processPair(runtime, pair.iniName, pair.cmdName);
  }
}

}  // namespace ormiva
