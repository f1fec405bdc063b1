#pragma once
#include <cstddef>
#include <string_view>

namespace ormiva {

/// The length of the run of whole lines at the start of `bytes` that the rewrite of a section that
/// no command names and no replace rule acts in writes back byte for byte, when the new file's
/// line end is `lineEnd` ("\r\n" or "\n"): every line of the run ends with exactly that line end,
/// is not blank, ends in no blank or tab, is at most kMaxIniLineLength long and begins with neither
/// "[" nor ";[" (those may be headers, which open another section). 0 when the first line is no
/// such line or is not whole in `bytes`.
std::size_t untouchedLinesLength(std::string_view bytes, std::string_view lineEnd);

}  // namespace ormiva
