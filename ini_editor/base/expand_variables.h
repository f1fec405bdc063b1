#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

class Environment;

/// The value of environment variable `name` as ormiva looks it up: the name upper-cased and cut
/// to 31 characters, the value cut to 255; empty when it is not set.
ShortText lookupVariable(Environment& environment, std::string_view name);

/// True when environment variable `name` (looked up as lookupVariable does) is set, also when its
/// value is empty.
bool isVariableSet(Environment& environment, std::string_view name);

/// A %NAME% whose variable is not set.
struct UnsetVariable {
  std::string name;    ///< as written
  std::size_t at = 0;  ///< where its empty value stands in the expanded text
};

/// What an expansion did beyond its text, for the checks of --strict.
struct ExpansionReport {
  std::vector<UnsetVariable> unset;  ///< every %NAME% whose variable is not set, in text order
  std::size_t length = 0;  ///< the length of the expanded text before the 255-character cut
};

/// `text` with every %NAME% replaced by the variable's value and "%%" by "%"; warns (unless
/// silent) about unset variables and reports found ones when verbose. Fills `report` when given.
/// With a `codePage` (a CMD line under --utf8), a value given in UTF-8 goes into that code page
/// as the line's own text did; one that can't is put in as the host gives INI text.
ShortText expandVariables(Runtime& runtime, const ShortText& text,
                          ExpansionReport* report = nullptr, int codePage = 0);

}  // namespace ormiva
