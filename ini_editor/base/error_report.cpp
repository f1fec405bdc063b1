/*
 * Unless the run is silent, prints the message and waits for a line of input, then throws
 * ProgramExit through endProgram.
 */
#include "base/error_report.h"

#include "base/console.h"
#include "base/program_exit.h"
#include "base/runtime.h"

namespace ormiva {

void fileError(Runtime& runtime, std::string_view message) {
  if (!runtime.options.silent) {
    runtime.console.printLine(message);
    runtime.console.readLine();
  }
  endProgram(1);
}

}  // namespace ormiva
