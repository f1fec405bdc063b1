#pragma once
#include <string>

#include "base/command_list.h"
#include "base/runtime.h"
#include "base/short_text.h"
#include "front_end/cmd_line.h"

namespace ormiva {

/// Puts a new entry for a CMD line of `kind` at the head of `commands`, or prints the two lines
/// that say why the line is ignored (those of "+", "!" and "&" not under silent). Ends the run with
/// "Internal error 3" (exit 3) for `None` and "Internal error 2" (exit 2) for a replacement.
void addCommand(Runtime& runtime, CommandKind kind, bool replaceExisting, const ShortText& section,
                const ShortText& key, const ShortText& value, CommandList& commands);

/// Why addCommand would ignore a line of `kind` with that key and value, as "Ignoring CMD ADD, No
/// key-name to add...."; empty when it would take the line.
std::string rejection(CommandKind kind, const ShortText& key, const ShortText& value);

/// Puts a new entry for an "r" or "R" line at the head of `replaces`: section right-trimmed and
/// upper-cased, key right-trimmed (and upper-cased for "r"), value as split. No checks.
void addReplace(CommandKind kind, const ShortText& section, const ShortText& key,
                const ShortText& value, ReplaceList& replaces);

}  // namespace ormiva
