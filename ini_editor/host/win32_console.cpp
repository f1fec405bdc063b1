#include <io.h>
#include <windows.h>

#include <cstdio>

#include "host/host_platform.h"
#include "platform/win32_text.h"

namespace ormiva {

void StandardConsole::readLine() {
  std::fflush(stdout);
  // Byte by byte from the descriptor, not through a buffer: whatever follows the line stays in
  // standard input for the caller. In the C runtime's text mode a CR LF arrives as "\n".
  char c = 0;
  while (::_read(0, &c, 1) == 1 && c != '\n') {
  }
}

ConsoleWrite writeToConsole(StandardStream stream, std::string_view text) {
  const DWORD which = stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  // What the C runtime holds goes first, in its order.
  std::fflush(stream == StandardStream::Output ? stdout : stderr);
  if (!platform::isConsole(which))
    return ConsoleWrite::NotAConsole;
  return platform::writeToConsole(which, text) ? ConsoleWrite::Written : ConsoleWrite::Failed;
}

bool StandardConsole::inputIsTerminal() {
  // A character device: the console (or NUL, where the pause's read ends at once).
  return ::_isatty(0) != 0;
}

}  // namespace ormiva
