#pragma once
#include <string_view>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

/// True when INI file `iniName` has a key line for `word`: "[section]key" names a key of that
/// section (matched as the rewrite pass matches sections), a bare "key" a key of any section.
/// Keys ignore letter case; commented lines do not count; a missing file (or a dangling link)
/// has no keys. Any other failure to open or read the file ends the run with run-time error 100.
bool iniHasKey(Runtime& runtime, const ShortText& iniName, std::string_view word);

}  // namespace ormiva
