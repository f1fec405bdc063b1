#include "base/program_exit.h"

#include <string>

#include "base/console.h"
#include "base/runtime.h"

namespace ormiva {

void runtimeError(Console& console, int code, std::string_view what, std::string_view reason) {
  std::string line = "Runtime error " + std::to_string(code) + ": " + std::string(what);
  if (!reason.empty())
    line.append(": ").append(reason);
  console.noteFailure(line, reason);
  console.printLine(line);
  platform::endProgram(code);
}

void fileError(Runtime& runtime, std::string_view message, std::string_view reason) {
  runtime.console.noteFailure(message, reason);
  if (!runtime.options.silent) {
    runtime.console.printLine(message);
    runtime.console.pause();
  }
  platform::endProgram(1);
}

}  // namespace ormiva
