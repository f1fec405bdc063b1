#pragma once
#include <string_view>

#include "base/short_text.h"

namespace ormiva {

/// The two names of an ICM pair line.
struct PairLine {
  ShortText iniName;               ///< from the first column; empty when the line begins blank
  ShortText cmdName;               ///< after the blanks and tabs that follow the INI name
  bool unterminatedQuote = false;  ///< a name field opens a double quote that never closes
};

/// Splits an ICM pair line into its INI and CMD names; text after the CMD name is ignored. A name
/// field that begins with a double quote runs to the next one and may hold blanks; the quotes are
/// not part of the name. Any other field ends at the first blank or tab, as on DOS.
PairLine splitPairLine(std::string_view line);

}  // namespace ormiva
