/*
 * Ends a run by exception: runtimeError prints its message first, and the thrown ProgramExit
 * carries the code to runOrmiva.
 */
#include "front_end/program_exit.h"

#include <string>

#include "front_end/console.h"

namespace ormiva {

void endProgram(int code) {
  throw ProgramExit{code};
}

void runtimeError(Console& console, int code, std::string_view what) {
  console.printLine("Runtime error " + std::to_string(code) + ": " + std::string(what));
  endProgram(code);
}

}  // namespace ormiva
