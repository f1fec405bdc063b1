#include "conditions/ini_key_lookup.h"

namespace ormiva {

bool iniHasKey(Runtime&, const ShortText&, std::string_view) { return false; }

}  // namespace ormiva
