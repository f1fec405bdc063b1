/*
 * Looks through the CMD or ICM input ahead of the run, so that a refused line stops it before a
 * pair is processed. checkBeforeRun gives the checks a Runtime with a HeldConsole in place of the
 * real one, then reports the first problem on the real one. The other two functions word the
 * problems of a single line.
 */
#include "front_end/strict_check.h"

#include <optional>
#include <string>

#include "base/console.h"
#include "base/expand_variables.h"
#include "base/program_exit.h"
#include "base/short_text.h"
#include "front_end/arguments.h"
#include "front_end/batch.h"
#include "front_end/cmd_reader.h"
#include "front_end/held_console.h"

namespace ormiva {

std::string readingProblem(std::string_view expanded, const ExpansionReport& report,
                           bool cutWhenRead) {
  // The order of these tests picks the message when several apply: an unset variable wins over a
  // cut line.
  if (!report.unsetName.empty())
    return "environment variable <" + report.unsetName + "> is not set";
  if (cutWhenRead)
    return "line longer than 255 characters";
  if (report.length > ShortText::kMaxLength)
    return "line longer than 255 characters after expansion";
  if (expanded.starts_with("\xEF\xBB\xBF"))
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
  Runtime checking{held,
                   runtime.environment,
                   runtime.files,
                   runtime.membership,
                   runtime.shellVariables,
                   runtime.options,
                   runtime.dosNames};
  std::optional<StrictProblem> problem;
  try {
    problem = runtime.options.batchMode
                  ? checkBatch(checking, names.firstFileName)
                  : checkCmdFile(checking, names.secondFileName, names.firstFileName);
  } catch (...) {
    // The check ended the run: its messages tell why.
    held.release();
    // Rethrown unchanged, so runOrmiva still gets the exit code or the failed allocation.
    throw;
  }
  if (problem) {
    // Uses `runtime`, not `checking`, because text sent to the held console would not show.
    fileError(runtime, "**** ERROR **** <" + problem->fileName + "> line " +
                           std::to_string(problem->lineNumber) + ": " + problem->what);
  }
}

}  // namespace ormiva
