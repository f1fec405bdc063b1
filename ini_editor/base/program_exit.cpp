#include "base/program_exit.h"

#include <string>

#include "base/console.h"
#include "base/runtime.h"

namespace ormiva {

void runtimeError(Console& console, int code, std::string_view what) {
  console.printLine("Runtime error " + std::to_string(code) + ": " + std::string(what));
  platform::endProgram(code);
}

void fileError(Runtime& runtime, std::string_view message) {
  if (!runtime.options.silent) {
    runtime.console.printLine(message);
    runtime.console.pause();
  }
  platform::endProgram(1);
}

}  // namespace ormiva
