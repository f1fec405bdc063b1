#pragma once

namespace platform {

/// Thrown to end the run with exit code `code`; caught only in main (and by tests), so files are
/// closed on the way. Each program has its own exit codes.
struct ProgramExit {
  int code;
};

/// Ends the run with exit code `code`.
[[noreturn]] inline void endProgram(int code) {
  throw ProgramExit{code};
}

}  // namespace platform
