#pragma once
#include <string_view>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

/// True when INI file `iniName` has a key line for `word`: "[section]key" names a key of that
/// section (matched as the rewrite pass matches sections), a bare "key" a key of any section.
/// Keys ignore letter case; commented lines do not count; a missing file has no keys.
bool iniHasKey(Runtime& runtime, const ShortText& iniName, std::string_view word);

}  // namespace ormiva
