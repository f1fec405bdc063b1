#pragma once
#include <string>

namespace ormiva {

class Console;

/// The one-line banner: program name, version 1.27 and release date 1994.11.16.
std::string bannerLine();

/// Prints the banner line.
void showBanner(Console& console);

}  // namespace ormiva
