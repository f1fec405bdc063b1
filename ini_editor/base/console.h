#pragma once
#include <string_view>

#include "base/pair_result.h"

namespace ormiva {

/// The console as ormiva sees it: standard output, standard error and the ENTER of a pause.
/// Abstract so tests can capture what is printed.
class Console {
 public:
  virtual ~Console() = default;
  /// Writes `text` as it stands.
  virtual void write(std::string_view text) = 0;
  /// Writes `text` as it stands to standard error, after everything written before it, for the
  /// messages that must stay out of what a script reads from standard output.
  virtual void error(std::string_view text) = 0;
  /// Reads and discards one line of input, taking no byte past its line end; returns at once at
  /// the end of input.
  virtual void readLine() = 0;
  /// True when standard input is a terminal, where someone can answer a pause.
  virtual bool inputIsTerminal() = 0;
  /// Makes everything written so far visible.
  virtual void flush() = 0;
  /// The operating system's reason (an errno value) why something written to standard output
  /// did not get there, 0 while everything did. Buffered text is known to have got there only
  /// after flush().
  virtual int outputError() { return 0; }
  /// Notes why the run ends, or with --keep-going why a pair failed: `message` is the line that
  /// says so where it is printed, `reason` the operating system's reason, empty when there is
  /// none. Prints nothing: a console that collects the run's result keeps the first one.
  virtual void noteFailure(std::string_view /*message*/, std::string_view /*reason*/) {}
  /// Hands over what a pair that ran to its end did: a console that collects the run's result
  /// keeps it.
  virtual void notePair(const PairResult& /*result*/) {}

  /// The pause after an error and between help screens: waits for ENTER only where an operator
  /// can type it, so a caller's piped or redirected input is never eaten.
  void pause() {
    flush();
    if (inputIsTerminal())
      readLine();
  }

  /// Writes `text` and a newline.
  void printLine(std::string_view text) {
    write(text);
    write("\n");
  }

  /// Writes `text` and a newline to standard error.
  void printErrorLine(std::string_view text) {
    error(text);
    error("\n");
  }
};

}  // namespace ormiva
