#include <cstdio>

#include "host/host_platform.h"

namespace ormiva {

// Output goes through the C runtime's standard output and standard error on every host (in text
// mode on Windows, so each "\n" goes out as CR LF), except to a Windows console, which is given
// characters rather than bytes; the console itself and reading the pause's line are the host's
// own (posix_console.cpp, win32_console.cpp).
void StandardConsole::write(std::string_view text) {
  if (!writeToConsole(StandardStream::Output, text))
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// Standard error is unbuffered: what standard output holds goes first, so a terminal shows the
// two in the order they were written.
void StandardConsole::error(std::string_view text) {
  std::fflush(stdout);
  if (!writeToConsole(StandardStream::Error, text))
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void StandardConsole::flush() {
  std::fflush(stdout);
}

}  // namespace ormiva
