#include "front_end/strict_check.h"

#include <set>
#include <string>

#include "base/console.h"
#include "base/expand_variables.h"
#include "base/program_exit.h"
#include "base/short_text.h"
#include "base/text_kind.h"
#include "front_end/arguments.h"
#include "front_end/batch.h"
#include "front_end/cmd_reader.h"
#include "front_end/held_console.h"

namespace ormiva {

std::string readingProblem(std::string_view expanded, const ExpansionReport& report,
                           bool cutWhenRead, std::size_t unusedFrom) {
  for (const UnsetVariable& variable : report.unset) {
    if (variable.at < unusedFrom)
      return "environment variable <" + variable.name + "> is not set";
  }
  if (cutWhenRead)
    return "line longer than 255 characters";
  if (report.length > ShortText::kMaxLength)
    return "line longer than 255 characters after expansion";
  if (expanded.starts_with(kUtf8Mark))
    return "byte-order mark at the start of the line";
  return {};
}

std::string unknownCondition(std::string_view line) {
  if (!line.starts_with("IF"))
    return {};
  // Without a blank, find_first_of gives npos and the whole line becomes the word.
  return "unknown condition <" + std::string(line.substr(0, line.find_first_of(" \t"))) + ">";
}

void checkBeforeRun(Runtime& runtime, const FileNames& names) {
  HeldConsole held(runtime.console);
  Runtime checking = sameRunWith(runtime, held);
  // Printed as found, not held: a file that can't be opened later ends the check with the lines
  // refused up to there already shown. What the check printed up to a refused line (its warning)
  // says no more than the line. A CMD file named by two pairs is reported once.
  std::set<std::string> reported;
  const StrictReport report = [&](const StrictProblem& problem) {
    held.discard();
    const std::string message = "**** ERROR **** <" + problem.fileName + "> line " +
                                std::to_string(problem.lineNumber) + ": " + problem.what;
    if (!reported.insert(message).second)
      return;
    runtime.console.noteFailure(message, {});
    if (!runtime.options.silent)
      runtime.console.printLine(message);
  };
  try {
    if (runtime.options.batchMode) {
      checkBatch(checking, names.firstFileName, report);
    } else {
      for (const StrictProblem& problem :
           checkCmdFile(checking, names.secondFileName, names.firstFileName))
        report(problem);
    }
  } catch (...) {
    // The check ended the run: its messages tell why.
    held.release();
    throw;
  }
  if (!reported.empty()) {
    if (!runtime.options.silent)
      runtime.console.pause();
    platform::endProgram(1);
  }
}

}  // namespace ormiva
