#pragma once
#include <ostream>
#include <string>

#include "clock_text.h"

namespace tavlin {

/// Writes the GRI file `griName` for the GRP file `grpName`. The GRP file is checked first, so a
/// missing or invalid one leaves any GRI file untouched. Returns when the GRI file is complete;
/// any failure ends the run with its message on `console` and its exit code.
void decompileGroup(const std::string& grpName, const std::string& griName, bool commandSections,
                    const Clock& clock, std::ostream& console);

}  // namespace tavlin
