#include <cstdio>

#include "host/host_platform.h"

namespace ormiva {

void StandardConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void StandardConsole::readLine() {
  std::fflush(stdout);
  int c;
  do {
    c = std::getchar();
  } while (c != EOF && c != '\n');
}

void StandardConsole::flush() {
  std::fflush(stdout);
}

}  // namespace ormiva
