#include "base/program_exit.h"

#include <string>

#include "base/console.h"
#include "base/runtime.h"
#include "platform/file_system.h"

namespace ormiva {
namespace {

/// "Runtime error <code>: <what>", with ": <reason>" after it when there is a reason.
std::string runtimeErrorLine(int code, std::string_view what, std::string_view reason) {
  std::string line = "Runtime error " + std::to_string(code) + ": " + std::string(what);
  if (!reason.empty())
    line.append(": ").append(reason);
  return line;
}

}  // namespace

void runtimeError(Console& console, int code, std::string_view what, std::string_view reason) {
  const std::string line = runtimeErrorLine(code, what, reason);
  console.noteFailure(line, reason);
  console.printLine(line);
  platform::endProgram(code);
}

void confirmShown(Console& console) {
  console.flush();
  if (console.outputError() != 0)
    platform::endProgram(kDiskWriteError);
}

int withOutputChecked(Console& console, int code) {
  console.flush();
  const int error = console.outputError();
  if (error == 0)
    return code;
  const std::string line = runtimeErrorLine(kDiskWriteError, "can't write <standard output>",
                                            platform::reasonText(error));
  console.error(line + "\n");
  return code == 0 ? kDiskWriteError : code;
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
