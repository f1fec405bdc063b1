/*
 * Turns a CMD line into a command kind and its three text parts. classifyCommand has to run first,
 * because it may take a condition prefix off the line and so bring the command character to the
 * front. splitCmdLine then skips that one character without looking at it and sorts the rest into
 * section, key and value.
 */
#include "front_end/cmd_line.h"

#include "base/console.h"
#include "base/program_exit.h"
#include "base/text_functions.h"

namespace ormiva {
namespace {

/// The kind of command character `c`, exactly as written; `None` for any other character.
CommandKind commandKindOf(char c) {
  switch (c) {
    case '+':
      return CommandKind::Add;
    case '&':
      return CommandKind::Insert;
    case '*':
      return CommandKind::InsertExact;
    case '!':
      return CommandKind::AddNumbered;
    case '-':
      return CommandKind::Delete;
    case '_':
      return CommandKind::DeleteExact;
    case '~':
      return CommandKind::DeleteNumbered;
    case '#':
      return CommandKind::Comment;
    case '@':
      return CommandKind::Uncomment;
    case '/':
      return CommandKind::Prepend;
    case '>':
      return CommandKind::Append;
    case 'r':
      return CommandKind::Replace;
    case 'R':
      return CommandKind::ReplaceCaseSensitive;
    case '<':
      return CommandKind::RemoveFromList;
    case 'S':
      return CommandKind::SetEnvironment;
    default:
      return CommandKind::None;
  }
}

}  // namespace

CommandKind classifyCommand(Runtime& runtime, ShortText& line, const ShortText& pairIniName,
                            ConditionOutcome* outcome) {
  // A lone "I" is too short for a condition and falls through to the character lookup, which gives
  // None.
  if (line.size() > 1 && line[0] == 'I') {
    const ConditionOutcome result = evaluateCondition(runtime, line, &pairIniName);
    if (outcome)
      *outcome = result;
  }
  // Tested after the condition, which can leave the line empty; line[0] below needs at least one
  // character.
  if (line.empty())
    return CommandKind::None;
  return commandKindOf(line[0]);
}

CommandParts splitCmdLine(Console& console, const ShortText& line) {
  enum class State { Section, Key, Value };
  CommandParts parts;
  // Only the end of the whole line is trimmed, so blanks before "=" stay in the key.
  const std::string_view text = trimRight(line.view());
  State state = State::Section;
  // Starts behind the command character. "+[s]k=a=b" gives "[s]", "k" and "a=b": the first "]" and
  // the first "=" switch the state, and the second "=" is plain value text.
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    switch (state) {
      case State::Section:
        parts.section += c;
        // The "]" is added before the state changes, so it belongs to the section, whereas the "="
        // is dropped.
        if (c == ']')
          state = State::Key;
        break;
      case State::Key:
        if (c == '=') {
          state = State::Value;
        } else {
          parts.key += c;
        }
        break;
      case State::Value:
        parts.value += c;
        break;
      default:
        // Only reachable through a corrupted state; the parts would be meaningless.
        console.printLine("Internal error 1");
        platform::endProgram(1);
    }
  }
  return parts;
}

}  // namespace ormiva
