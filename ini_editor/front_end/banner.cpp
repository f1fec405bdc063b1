/*
 * Keeps the banner text in one function and prints it as one line.
 */
#include "front_end/banner.h"

#include "base/console.h"

namespace ormiva {

std::string bannerLine() {
  return "Ormiva V1.27 1994.11.16 - modifies INI-Files with CMD-Files";
}

void showBanner(Console& console) {
  console.printLine(bannerLine());
}

}  // namespace ormiva
