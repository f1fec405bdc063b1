/*
 * Gives an empty text for a lookup and returns expanded text unchanged.
 */
#include "front_end/expand_variables.h"

namespace ormiva {

ShortText lookupVariable(Environment&, std::string_view) { return {}; }

ShortText expandVariables(Runtime&, const ShortText& text) { return text; }

}  // namespace ormiva
