#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

/// A key named on the command line as "[section]key", or a whole section as "[section]".
struct KeyName {
  std::string section;  ///< upper-cased, brackets included; empty for "[]", the lines in front
                        ///< of the first header
  std::string key;      ///< as typed; empty for the whole section
};

/// Reads "[section]key" or "[section]"; nothing when `text` does not begin with "[" or has no "]".
std::optional<KeyName> parseKeyName(std::string_view text);

/// What --get asks of INI file `iniName`, printed on standard output and nothing else there: with
/// --sections the name of each section (between its brackets, as written, once), for a
/// "[section]" `keyName` its key lines as key=value, else the value of every line of the key in
/// every section of that name; one a line, in file order. Every message of the run (an error, a
/// /V line) goes to standard error instead, and nothing pauses. Gives the exit code: 0 when
/// something was printed (always with --sections), 1 when there was nothing, 2 on any error; an
/// INI file that can't be opened says "ormiva: can't open <name>: reason" (unless silent). The
/// file is only read.
int printRequested(Runtime& runtime, const ShortText& iniName, const ShortText& keyName);

}  // namespace ormiva
