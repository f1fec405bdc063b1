#pragma once
#include <string_view>

namespace ormiva {

class Console;

/// Prints `reason`, an empty line and the four help screens, each followed by a pause that
/// prints "---Press ENTER---" and reads one line. Shown whatever /S says.
void showHelp(Console& console, std::string_view reason);

}  // namespace ormiva
