#include "process_main.h"

#include <new>
#include <ostream>

#include "buffered_files.h"
#include "exit_codes.h"
#include "platform/host_files.h"
#include "tavlin_driver.h"

namespace tavlin {

int runAsProcess(std::span<const std::string> args, platform::FileSystem& files, const Clock& clock,
                 const RunEnvironment& environment,
                 std::unique_ptr<platform::WritableFile> standardOutput) {
  // The console goes through the file layer, which counts a write that takes nothing as failed.
  OutputFile consoleFile(std::move(standardOutput));
  std::ostream console(&consoleFile);
  int code = kExitCompleted;
  try {
    runTavlin(args, files, clock, console, environment);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const std::bad_alloc&) {
    console << "Out of memory\n";
    code = kExitOutOfMemory;
  }
  // Messages that never reached standard output are said where they can be; they make a
  // completed run a failed one, a failed run keeps its own exit code.
  if (!consoleFile.close()) {
    platform::writeStandardError(
        "Can't write <standard output>: " + platform::reasonText(consoleFile.error()) + "\n");
    if (code == kExitCompleted)
      code = kExitCannotWriteConsole;
  }
  return code;
}

}  // namespace tavlin
