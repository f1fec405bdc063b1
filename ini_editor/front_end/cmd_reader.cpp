#include "front_end/cmd_reader.h"

#include <string>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/expand_variables.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_functions.h"
#include "base/text_kind.h"
#include "conditions/condition.h"
#include "front_end/cmd_entries.h"
#include "front_end/cmd_line.h"
#include "platform/file_system.h"

namespace ormiva {
namespace {

/// A CMD line after expansion, its "?" and its condition prefix.
struct PreparedLine {
  // What the condition left, with the command character at position 0; empty when the condition
  // failed.
  ShortText line;
  CommandKind kind = CommandKind::None;
  bool replaceExisting = true;
  std::string problem;  ///< what --strict refuses in the line so far; empty when nothing
};

/// What --strict refuses in a line that reached its command character: `beforeCondition` is the
/// line after its "?", `line` what its condition left.
std::string commandProblem(std::string_view beforeCondition, ConditionOutcome outcome,
                           std::string_view line, CommandKind kind) {
  // A failed condition drops the line on purpose, so the empty rest is no problem.
  if (outcome == ConditionOutcome::Fails)
    return {};
  // Asked before the command character is judged, so that a misspelt condition gets its own
  // message and not "unknown command <I>".
  if (outcome == ConditionOutcome::NoCondition) {
    if (std::string problem = unknownCondition(beforeCondition); !problem.empty())
      return problem;
  }
  if (line.empty())
    return outcome == ConditionOutcome::Holds ? "no command after the condition" : "no command";
  if (kind == CommandKind::None) {
    if (isBlankOrTab(line[0]))
      return "blank at the start of the line";
    return "unknown command <" + std::string(1, line[0]) + ">";
  }
  // Stricter than splitCommandLine, which takes "+ [s]k=v" and gives the section " [s]"; here the
  // blank at position 1 is refused.
  if (line.size() < 2 || line[1] != '[')
    return "no [ after the command <" + std::string(1, line[0]) + ">";
  return {};
}

PreparedLine prepareLine(Runtime& runtime, const LineReader& reader, const std::string& raw,
                         const ShortText& iniName) {
  PreparedLine prepared;
  ExpansionReport report;
  prepared.line = expandVariables(runtime, ShortText(raw), &report, runtime.options.codePage);
  const ShortText expanded = prepared.line;
  // Comments and blank lines are dropped on purpose; nothing in them is refused.
  const bool ignorable =
      trimRight(prepared.line.view()).empty() || prepared.line.view().starts_with(';');
  // "?" is looked for only here, ahead of any condition prefix.
  if (!prepared.line.empty() && prepared.line[0] == '?') {
    prepared.line = ShortText(prepared.line.view().substr(1));
    prepared.replaceExisting = false;
  }
  const ShortText beforeCondition = prepared.line;
  ConditionOutcome outcome = ConditionOutcome::NoCondition;
  prepared.kind = classifyCommand(runtime, prepared.line, iniName, &outcome);
  if (ignorable)
    return prepared;
  // The command of a line whose condition fails is never used, nor are the variables in it.
  std::size_t unusedFrom = std::string_view::npos;
  if (outcome == ConditionOutcome::Fails) {
    unusedFrom = expanded.size() - beforeCondition.size() +
                 static_cast<std::size_t>(conditionTextStart(beforeCondition.view()) - 1);
  }
  prepared.problem = readingProblem(expanded.view(), report, reader.lastLineWasCut(), unusedFrom);
  if (prepared.problem.empty())
    prepared.problem =
        commandProblem(beforeCondition.view(), outcome, prepared.line.view(), prepared.kind);
  return prepared;
}

// Replacements have a list of their own and are not put to rejection(), so both passes branch on
// this.
bool isReplacement(CommandKind kind) {
  return kind == CommandKind::Replace || kind == CommandKind::ReplaceCaseSensitive;
}

/// CMD file `cmdName` (through its host name), read whole as readCommandText reads it; ends the
/// run with exit code 1 when it can't be opened.
std::unique_ptr<platform::ReadableFile> openCmdFile(Runtime& runtime, const ShortText& cmdName) {
  std::unique_ptr<platform::ReadableFile> file =
      runtime.files.openRead(hostFileName(runtime, cmdName));
  if (!file)
    fileError(runtime, "**** ERROR **** Can't open CMDFile <" + cmdName.str() + ">");
  return readCommandText(runtime, *file, cmdName.view(), CommandText::IntoCodePage);
}

}  // namespace

void readCmdFile(Runtime& runtime, const ShortText& cmdName, const ShortText& iniName,
                 CommandList& commands, ReplaceList& replaces) {
  std::unique_ptr<platform::ReadableFile> file = openCmdFile(runtime, cmdName);
  LineReader reader(*file, cmdName.str(), runtime.console, LongLines::Cut);
  std::string raw;
  while (reader.readLine(raw)) {
    const PreparedLine prepared = prepareLine(runtime, reader, raw, iniName);
    if (prepared.kind == CommandKind::None)
      continue;
    const CommandParts parts = splitCmdLine(runtime.console, prepared.line);
    if (isReplacement(prepared.kind)) {
      addReplace(prepared.kind, parts.section, parts.key, parts.value, replaces);
    } else {
      addCommand(runtime, prepared.kind, prepared.replaceExisting, parts.section, parts.key,
                 parts.value, commands);
    }
  }
  reader.close();
}

std::vector<StrictProblem> checkCmdFile(Runtime& runtime, const ShortText& cmdName,
                                        const ShortText& iniName) {
  std::unique_ptr<platform::ReadableFile> file = openCmdFile(runtime, cmdName);
  LineReader reader(*file, cmdName.str(), runtime.console, LongLines::Cut);
  std::string raw;
  std::vector<StrictProblem> found;
  for (int number = 1; reader.readLine(raw); ++number) {
    const PreparedLine prepared = prepareLine(runtime, reader, raw, iniName);
    std::string problem = prepared.problem;
    if (problem.empty() && prepared.kind != CommandKind::None && !isReplacement(prepared.kind)) {
      const CommandParts parts = splitCmdLine(runtime.console, prepared.line);
      problem = rejection(prepared.kind, parts.key, parts.value);
    }
    if (!problem.empty())
      found.push_back(StrictProblem{cmdName.str(), number, problem});
  }
  reader.close();
  return found;
}

}  // namespace ormiva
