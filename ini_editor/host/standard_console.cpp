#include <cstdio>

#include "host/host_platform.h"

namespace ormiva {

// Output goes through the C runtime's standard output and standard error on every host (in text
// mode on Windows, so each "\n" goes out as CR LF); reading the pause's line
// is the host's own (posix_console_input.cpp, win32_console_input.cpp).
void StandardConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// Standard error is unbuffered: what standard output holds goes first, so a terminal shows the
// two in the order they were written.
void StandardConsole::error(std::string_view text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void StandardConsole::flush() {
  std::fflush(stdout);
}

}  // namespace ormiva
