#pragma once
#include "base/runtime.h"
#include "base/short_text.h"
#include "conditions/condition.h"

namespace ormiva {

class Console;

/// What the first character of a CMD line asks for; `None` drops the line.
enum class CommandKind {
  None,
  Add,                   ///< "+"
  Insert,                ///< "&"
  InsertExact,           ///< "*"
  AddNumbered,           ///< "!"
  Delete,                ///< "-"
  DeleteExact,           ///< "_"
  DeleteNumbered,        ///< "~"
  Comment,               ///< "#"
  Uncomment,             ///< "@"
  Prepend,               ///< "/"
  Append,                ///< ">"
  Replace,               ///< "r"
  ReplaceCaseSensitive,  ///< "R"
  RemoveFromList,        ///< "<"
  SetEnvironment,        ///< "S"
};

/// The three parts of a CMD line after its command character, as split: nothing trimmed.
struct CommandParts {
  ShortText section;  ///< up to and including the first "]"; the whole rest when there is none
  ShortText key;      ///< after the "]" up to the first "="
  ShortText value;    ///< after that "=", further "=" included
};

/// Applies a condition prefix to `line` (a line of more than one character that begins with "I";
/// `pairIniName` is where IFEXISTKEY looks), then gives the kind of its first character, exactly
/// as written; `None` for an empty line or a character that is no command. Sets `outcome`, when
/// given, to how the prefix turned out; it stays as it was for a line without one.
CommandKind classifyCommand(Runtime& runtime, ShortText& line, const ShortText& pairIniName,
                            ConditionOutcome* outcome = nullptr);

/// Splits the right-trimmed CMD line `line` after its command character into section, key and
/// value; a line shorter than two characters gives three empty parts.
CommandParts splitCmdLine(Console& console, const ShortText& line);

}  // namespace ormiva
