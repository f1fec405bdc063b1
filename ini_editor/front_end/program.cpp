#include "front_end/program.h"

#include <new>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/group_membership.h"
#include "base/program_exit.h"
#include "front_end/arguments.h"
#include "front_end/batch.h"
#include "front_end/help.h"
#include "front_end/key_values.h"
#include "front_end/pair.h"
#include "front_end/strict_check.h"

namespace ormiva {

int runOrmiva(Runtime& runtime, const std::vector<std::string>& args) {
  int code = 0;
  try {
    runtime.membership.checkNetwareAvailable(runtime.console);
    FileNames names;
    if (!parseCommandLine(runtime.console, args, runtime.options, names)) {
      endProgram(2);
    }
    const Options& options = runtime.options;
    if (options.help) {
      showLongHelp(runtime.console);
      endProgram(0);
    }
    if (options.version) {
      showBanner(runtime.console);
      endProgram(0);
    }
    // A script reads the values alone: no banner.
    if (options.get) {
      readDriveTable(runtime);
      endProgram(printKeyValues(runtime, names.firstFileName, names.secondFileName));
    }
    if (!options.silent)
      showBanner(runtime.console);
    readDriveTable(runtime);
    if (options.strict)
      checkBeforeRun(runtime, names);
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
