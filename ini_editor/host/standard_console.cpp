#include <cstdio>

#include "host/host_platform.h"

namespace ormiva {

// Output goes through the C runtime's standard output on every host; reading the pause's line
// is the host's own (posix_console_input.cpp, win32_console_input.cpp).
void StandardConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void StandardConsole::flush() {
  std::fflush(stdout);
}

}  // namespace ormiva
