#include <cerrno>
#include <cstdio>

#include "host/host_platform.h"

namespace ormiva {

// Output goes through the C runtime's standard output and standard error on every host (in text
// mode on Windows, so each "\n" goes out as CR LF), except to a Windows console, which is given
// characters rather than bytes; the console itself and reading the pause's line are the host's
// own (posix_console.cpp, win32_console.cpp).
void StandardConsole::write(std::string_view text) {
  errno = 0;
  switch (writeToConsole(StandardStream::Output, text)) {
    case ConsoleWrite::Written:
      return;
    case ConsoleWrite::Failed:
      noteOutputError(errno);
      return;
    case ConsoleWrite::NotAConsole:
      break;
  }
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
    noteOutputError(errno);
}

// Standard error is unbuffered: what standard output holds goes first, so a terminal shows the
// two in the order they were written. A failure there has nowhere to be reported.
void StandardConsole::error(std::string_view text) {
  flush();
  if (writeToConsole(StandardStream::Error, text) == ConsoleWrite::NotAConsole)
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void StandardConsole::flush() {
  errno = 0;
  if (std::fflush(stdout) != 0)
    noteOutputError(errno);
}

int StandardConsole::outputError() {
  // A failure the C runtime kept to itself (its error flag) still counts.
  if (outputError_ == 0 && std::ferror(stdout))
    outputError_ = EIO;
  return outputError_;
}

void StandardConsole::noteOutputError(int error) {
  if (outputError_ == 0)
    outputError_ = error != 0 ? error : EIO;
}

}  // namespace ormiva
