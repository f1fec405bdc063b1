/*
 * Ends the run with exit code 1, after showing the message and waiting for input unless silent.
 */
#include "front_end/error_report.h"

#include "front_end/console.h"
#include "front_end/program_exit.h"
#include "front_end/runtime.h"

namespace ormiva {

void fileError(Runtime& runtime, std::string_view message) {
  if (!runtime.options.silent) {
    runtime.console.printLine(message);
    runtime.console.readLine();
  }
  endProgram(1);
}

}  // namespace ormiva
