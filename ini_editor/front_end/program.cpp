#include "front_end/program.h"

#include <new>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/group_membership.h"
#include "base/program_exit.h"
#include "front_end/arguments.h"
#include "front_end/batch.h"
#include "front_end/help.h"
#include "front_end/pair.h"

namespace ormiva {

int runOrmiva(Runtime& runtime, const std::vector<std::string>& args) {
  int code = 0;
  try {
    runtime.membership.checkNetwareAvailable(runtime.console);
    FileNames names;
    if (!parseCommandLine(runtime.console, args, runtime.options, names)) {
      endProgram(2);
    }
    if (!runtime.options.silent)
      showBanner(runtime.console);
    readDriveTable(runtime);
    if (runtime.options.batchMode) {
      processBatch(runtime, names.firstFileName);
    } else {
      processPair(runtime, names.firstFileName, names.secondFileName);
    }
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const std::bad_alloc&) {
    runtime.console.printLine("Runtime error 203: out of memory");
    code = kOutOfMemory;
  }
  runtime.console.flush();
  return code;
}

}  // namespace ormiva
