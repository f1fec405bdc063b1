#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

/// A key named on the command line as "[section]key".
struct KeyName {
  std::string section;  ///< upper-cased, brackets included; empty for "[]", the lines in front
                        ///< of the first header
  std::string key;      ///< as typed, not empty
};

/// Reads "[section]key"; nothing when `text` does not begin with "[", has no "]" or no key.
std::optional<KeyName> parseKeyName(std::string_view text);

/// Prints the value of every line of key `keyName` ("[section]key") in every section of that name
/// of INI file `iniName`, one a line in file order. Gives exit code 0 when it printed a value, 1
/// when there was none; ends the run with exit code 1 when the file can't be opened. The file is
/// only read.
int printKeyValues(Runtime& runtime, const ShortText& iniName, const ShortText& keyName);

}  // namespace ormiva
