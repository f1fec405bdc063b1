#pragma once
#include <string>
#include <string_view>

namespace ormiva {

class Console;

/// Prints `reason`, an empty line and the four help screens, each followed by a pause that
/// prints "---Press ENTER---" and reads one line. Shown whatever /S says.
void showHelp(Console& console, std::string_view reason);

/// The help of --help: the four help screens without their pauses, then the long options.
void showLongHelp(Console& console);

/// The one-line banner: program name, version 1.27 and release date 1994.11.16.
std::string bannerLine();

/// Prints the banner line.
void showBanner(Console& console);

}  // namespace ormiva
