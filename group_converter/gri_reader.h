#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string_view>

#include "group_info.h"

namespace tavlin {

/// Number of a GRI value: leading white space, an optional sign, then decimal digits up to the
/// first other character, kept modulo 65536; no digits give 0.
std::uint16_t griNumber(std::string_view value);

/// Reads GRI text from `in` into a group; `commandSections` names items by command line.
/// Warnings go to `console` as they are met. Item sections beyond 84 set `tooManyItems` and are
/// not kept. Ends the run with exit code 1 when memory runs out.
GroupInfo readGroupInfo(std::istream& in, bool commandSections, std::ostream& console);

}  // namespace tavlin
