#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/host_platform.h"

namespace ormiva {

void StandardConsole::readLine() {
  std::fflush(stdout);
  // Byte by byte from the descriptor, not through a buffer: whatever follows the line stays in
  // standard input for the caller.
  char c = 0;
  for (;;) {
    const ssize_t count = ::read(0, &c, 1);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0 || c == '\n')
      return;
  }
}

// A terminal here takes the bytes as they are.
ConsoleWrite writeToConsole(StandardStream, std::string_view) {
  return ConsoleWrite::NotAConsole;
}

bool StandardConsole::inputIsTerminal() {
  return ::isatty(0) == 1;
}

}  // namespace ormiva
