/*
 * Ends a run by throwing its exit code as a ProgramExit.
 */
#include "program_exit.h"

namespace tavlin {

void endProgram(int code) {
  throw ProgramExit{code};
}

}  // namespace tavlin
