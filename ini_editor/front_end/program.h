#pragma once
#include <string>
#include <vector>

#include "base/runtime.h"

namespace ormiva {

/// One whole run of ormiva on `args` (the arguments without the program name): the NetWare check,
/// the command line, the banner, then one pair or an ICM batch (checked first under --strict), or
/// what a long option asks for instead; with --no-pause nothing waits for ENTER; with --json
/// nothing is printed but one JSON object of the run's result at the end. Gives the exit code;
/// when standard output failed, a line on standard error says so (see withOutputChecked).
int runOrmiva(Runtime& runtime, const std::vector<std::string>& args);

}  // namespace ormiva
