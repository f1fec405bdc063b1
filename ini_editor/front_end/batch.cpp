#include "front_end/batch.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "base/console.h"
#include "base/expand_variables.h"
#include "base/file_system.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_functions.h"
#include "conditions/condition.h"
#include "front_end/cmd_reader.h"
#include "front_end/pair.h"

namespace ormiva {
namespace {

/// An ICM line read: the pair it names (both names empty when it names none).
struct PairLine {
  ShortText iniName;
  ShortText cmdName;
  std::string problem;  ///< what --strict refuses in the line; empty when nothing
};

PairLine readPairLine(Runtime& runtime, const LineReader& reader, const std::string& text) {
  PairLine pair;
  // Expansion comes first, so comments and conditions may use variables too.
  ExpansionReport report;
  ShortText line = expandVariables(runtime, ShortText(text), &report);
  if (!line.empty() && line[0] == ';')
    return pair;
  const bool blank = trimRight(line.view()).empty();
  if (!blank)
    pair.problem = readingProblem(line.view(), report, reader.lastLineWasCut());
  ConditionOutcome outcome = ConditionOutcome::NoCondition;
  if (line.size() > 1 && line[0] == 'I') {
    const ShortText before = line;
    outcome = evaluateCondition(runtime, line, nullptr);
    // A pair whose INI file merely begins with "I" is read as a pair after the message.
    if (outcome == ConditionOutcome::NoCondition && pair.problem.empty())
      pair.problem = unknownCondition(before.view());
  }
  int position = 1;
  pair.iniName = ShortText(scanWord(line.view(), position));
  while (position <= static_cast<int>(line.size()) &&
         isBlankOrTab(line[static_cast<std::size_t>(position - 1)])) {
    ++position;
  }
  pair.cmdName = ShortText(scanWord(line.view(), position));
  if (pair.iniName.empty() || pair.cmdName.empty()) {
    if (!blank && outcome != ConditionOutcome::Fails && pair.problem.empty()) {
      pair.problem = !line.empty() && isBlankOrTab(line[0])
                         ? "blank at the start of the line"
                         : "a pair line needs an INI-file and a CMD-file name";
    }
    pair.iniName.clear();
    pair.cmdName.clear();
  }
  return pair;
}

/// Opens ICM file `icmName`; ends the run with exit code 1 when it can't be opened.
std::unique_ptr<ReadableFile> openIcmFile(Runtime& runtime, const ShortText& icmName) {
  std::unique_ptr<ReadableFile> file = runtime.files.openRead(icmName.str());
  if (!file)
    fileError(runtime, "**** ERROR **** Can't open ICMFile <" + icmName.str() + ">");
  return file;
}

void closeIcmFile(Runtime& runtime, ReadableFile& file, const ShortText& icmName) {
  if (!file.close()) {
    runtimeError(runtime.console, kDiskWriteError,
                 "can't close <" + icmName.str() + ">: " + std::strerror(errno));
  }
}

}  // namespace

void processBatch(Runtime& runtime, const ShortText& icmName) {
  Console& console = runtime.console;
  if (runtime.options.verbose)
    console.printLine("Reading ICM-File <" + icmName.str() + ">");
  std::unique_ptr<ReadableFile> file = openIcmFile(runtime, icmName);
  LineReader reader(*file, icmName.str(), console, LongLines::Cut);
  std::string text;
  while (reader.readLine(text)) {
    const PairLine pair = readPairLine(runtime, reader, text);
    if (pair.iniName.empty())
      continue;
    if (runtime.options.verbose)
      console.printLine(pair.iniName.str() + " " + pair.cmdName.str());
    processPair(runtime, pair.iniName, pair.cmdName);
  }
  closeIcmFile(runtime, *file, icmName);
}

std::optional<StrictProblem> checkBatch(Runtime& runtime, const ShortText& icmName) {
  std::unique_ptr<ReadableFile> file = openIcmFile(runtime, icmName);
  LineReader reader(*file, icmName.str(), runtime.console, LongLines::Cut);
  std::string text;
  std::optional<StrictProblem> found;
  for (int number = 1; !found && reader.readLine(text); ++number) {
    const PairLine pair = readPairLine(runtime, reader, text);
    if (!pair.problem.empty()) {
      found = StrictProblem{icmName.str(), number, pair.problem};
    } else if (!pair.iniName.empty()) {
      found = checkCmdFile(runtime, pair.cmdName, pair.iniName);
    }
  }
  closeIcmFile(runtime, *file, icmName);
  return found;
}

}  // namespace ormiva
