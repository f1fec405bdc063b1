#include "base/program_exit.h"

#include <string>

#include "base/console.h"

namespace ormiva {

void endProgram(int code) {
  throw ProgramExit{code};
}

void runtimeError(Console& console, int code, std::string_view what) {
  console.printLine("Runtime error " + std::to_string(code) + ": " + std::string(what));
  endProgram(code);
}

}  // namespace ormiva
