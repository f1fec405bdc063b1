#pragma once
#include <ostream>
#include <span>
#include <string>

#include "clock_text.h"

namespace tavlin {

/// The banner line: program name, version and date, with its newline.
std::string bannerLine();

/// The usage line with its newline.
std::string usageLine();

/// Runs tavlin on `args` (without the program name): banner, usage or one conversion. Returns
/// after a completed conversion; every other outcome ends the run through ProgramExit.
void runTavlin(std::span<const std::string> args, const Clock& clock, std::ostream& console);

}  // namespace tavlin
