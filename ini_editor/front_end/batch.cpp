#include "front_end/batch.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/expand_variables.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_functions.h"
#include "base/text_kind.h"
#include "conditions/condition.h"
#include "front_end/cmd_reader.h"
#include "front_end/pair.h"
#include "front_end/pair_line.h"
#include "platform/file_system.h"

namespace ormiva {
namespace {

/// One line of an ICM file as read.
struct IcmLine {
  std::string text;
  bool cut = false;  ///< longer than the limit, so cut as read
};

/// Every line of ICM file `icmName`, as read.
std::vector<IcmLine> readIcmFile(Runtime& runtime, const ShortText& icmName) {
  std::unique_ptr<platform::ReadableFile> file =
      runtime.files.openRead(hostFileName(runtime, icmName));
  if (!file)
    fileError(runtime, "**** ERROR **** Can't open ICMFile <" + icmName.str() + ">");
  const std::unique_ptr<platform::ReadableFile> content =
      readCommandText(runtime, *file, icmName.view(), CommandText::Names);
  LineReader reader(*content, icmName.str(), runtime.console, LongLines::Cut);
  std::vector<IcmLine> lines;
  std::string text;
  while (reader.readLine(text))
    lines.push_back({text, reader.lastLineWasCut()});
  reader.close();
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
void checkQuotes(Runtime& runtime, const ShortText& icmName, const std::vector<IcmLine>& lines) {
  // Expanded as the batch will expand them, without the warnings it prints then.
  Runtime quiet = runtime;
  quiet.options.silent = true;
  quiet.options.verbose = false;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const ShortText line = expandVariables(quiet, ShortText(lines[index].text));
    if (!line.empty() && line[0] == ';')
      continue;
    const int start = line.size() > 1 && line[0] == 'I' ? conditionTextStart(line.view()) : 1;
    if (splitPairLine(copyRange(line.view(), start, static_cast<int>(line.size())))
            .unterminatedQuote)
      unterminatedQuote(runtime, icmName, index + 1);
  }
}

/// An ICM line read: the pair it names (both names empty when it names none).
struct IcmPair {
  ShortText iniName;
  ShortText cmdName;
  std::string problem;  ///< what --strict refuses in the line; empty when nothing
};

IcmPair readPairLine(Runtime& runtime, const IcmLine& read) {
  IcmPair pair;
  // Expansion comes first, so comments and conditions may use variables too.
  ExpansionReport report;
  ShortText line = expandVariables(runtime, ShortText(read.text), &report);
  if (!line.empty() && line[0] == ';')
    return pair;
  const bool blank = trimRight(line.view()).empty();
  const ShortText expanded = line;
  ConditionOutcome outcome = ConditionOutcome::NoCondition;
  if (line.size() > 1 && line[0] == 'I')
    outcome = evaluateCondition(runtime, line, nullptr);
  if (!blank) {
    // The names of a line whose condition fails are never used, nor are the variables in them.
    const std::size_t unusedFrom =
        outcome == ConditionOutcome::Fails
            ? static_cast<std::size_t>(conditionTextStart(expanded.view()) - 1)
            : std::string_view::npos;
    pair.problem = readingProblem(expanded.view(), report, read.cut, unusedFrom);
  }
  // A pair whose INI file merely begins with "I" is read as a pair after the message.
  if (outcome == ConditionOutcome::NoCondition && pair.problem.empty() && expanded.size() > 1 &&
      expanded[0] == 'I')
    pair.problem = unknownCondition(expanded.view());
  const PairLine names = splitPairLine(line.view());
  if (names.iniName.empty() || names.cmdName.empty()) {
    if (!blank && outcome != ConditionOutcome::Fails && pair.problem.empty()) {
      pair.problem = !line.empty() && isBlankOrTab(line[0])
                         ? "blank at the start of the line"
                         : "a pair line needs an INI-file and a CMD-file name";
    }
    return pair;
  }
  pair.iniName = names.iniName;
  pair.cmdName = names.cmdName;
  return pair;
}

}  // namespace

void processBatch(Runtime& runtime, const ShortText& icmName) {
  Console& console = runtime.console;
  if (runtime.options.verbose)
    console.printLine("Reading ICM-File <" + icmName.str() + ">");
  const std::vector<IcmLine> lines = readIcmFile(runtime, icmName);
  // Every line with an unclosed quote has ended the run here, before the first pair.
  checkQuotes(runtime, icmName, lines);
  std::optional<int> firstFailure;
  for (const IcmLine& line : lines) {
    try {
      const IcmPair pair = readPairLine(runtime, line);
      if (pair.iniName.empty())
        continue;
      if (runtime.options.verbose)
        console.printLine(pair.iniName.str() + " " + pair.cmdName.str());
      processPair(runtime, pair.iniName, pair.cmdName);
    } catch (const platform::ProgramExit& exit) {
      // The failing pair's files are rolled back by now: its replacement was unwound.
      if (!runtime.options.keepGoing)
        throw;
      if (!firstFailure)
        firstFailure = exit.code;
    }
  }
  if (firstFailure)
    platform::endProgram(*firstFailure);
}

void checkBatch(Runtime& runtime, const ShortText& icmName, const StrictReport& report) {
  const std::vector<IcmLine> lines = readIcmFile(runtime, icmName);
  // An unclosed quote is an error of its own, as in the run.
  checkQuotes(runtime, icmName, lines);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const IcmPair pair = readPairLine(runtime, lines[index]);
    const int number = static_cast<int>(index) + 1;
    // A refused pair line names its CMD file only by chance (an unset variable, a cut line).
    if (!pair.problem.empty()) {
      report(StrictProblem{icmName.str(), number, pair.problem});
    } else if (!pair.iniName.empty()) {
      for (const StrictProblem& problem : checkCmdFile(runtime, pair.cmdName, pair.iniName))
        report(problem);
    }
  }
}

}  // namespace ormiva
