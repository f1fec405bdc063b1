#include "front_end/program.h"

#include <memory>
#include <new>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/dry_run_files.h"
#include "base/group_membership.h"
#include "base/interpreter_environment.h"
#include "base/program_exit.h"
#include "front_end/arguments.h"
#include "front_end/batch.h"
#include "front_end/collecting_console.h"
#include "front_end/help.h"
#include "front_end/key_values.h"
#include "front_end/pair.h"
#include "front_end/pause_free_console.h"
#include "front_end/result_json.h"
#include "front_end/strict_check.h"

namespace ormiva {
namespace {

void run(Runtime& runtime, const FileNames& names) {
  if (!runtime.options.silent && !runtime.options.json)
    showBanner(runtime.console);
  readDriveTable(runtime);
  if (runtime.options.strict)
    checkBeforeRun(runtime, names);
  if (runtime.options.batchMode) {
    processBatch(runtime, names.firstFileName);
  } else {
    processPair(runtime, names.firstFileName, names.secondFileName);
  }
}

// Before the command line is read. With --get a script reads standard output: a broken NetWare
// set-up is said on standard error and is an error like any other there.
void checkNetware(Runtime& runtime, const std::vector<std::string>& args) {
  if (!mentionsLongOption(args, "--GET")) {
    runtime.membership.checkNetwareAvailable(runtime.console);
    return;
  }
  PauseFreeConsole messages(runtime.console, WrittenTo::StandardError);
  try {
    runtime.membership.checkNetwareAvailable(messages);
  } catch (const platform::ProgramExit&) {
    platform::endProgram(2);
  }
}

int runWithConsole(Runtime& runtime, const std::vector<std::string>& args) {
  int code = 0;
  try {
    checkNetware(runtime, args);
    FileNames names;
    runtime.options = defaultOptions(runtime.environment);
    if (!parseCommandLine(runtime.console, args, runtime.options, names)) {
      platform::endProgram(2);
    }
    const Options& options = runtime.options;
    if (options.help) {
      showLongHelp(runtime.console);
      platform::endProgram(0);
    }
    if (options.version) {
      showBanner(runtime.console);
      platform::endProgram(0);
    }
    // A script reads the values alone: no banner.
    if (options.get)
      platform::endProgram(printRequested(runtime, names.firstFileName, names.secondFileName));
    if (options.dryRun) {
      DryRunFileSystem files(runtime.files);
      const std::unique_ptr<InterpreterEnvironment> shellVariables =
          runtime.shellVariables.dryRunCopy(files);
      Runtime dryRun = sameRunWith(runtime, runtime.console, files, *shellVariables);
      run(dryRun, names);
    } else {
      run(runtime, names);
    }
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  } catch (const std::bad_alloc&) {
    runtime.console.noteFailure(kOutOfMemoryLine, {});
    runtime.console.printLine(kOutOfMemoryLine);
    code = kOutOfMemory;
  }
  runtime.console.flush();
  return code;
}

// Standard output holds the result alone: everything the run says is collected into it, and
// nothing waits for ENTER.
int runForJson(Runtime& runtime, const std::vector<std::string>& args) {
  CollectingConsole collected;
  // What the shell-environment file reports is collected too.
  const std::unique_ptr<InterpreterEnvironment> shellVariables =
      runtime.shellVariables.reportingTo(collected);
  Runtime collecting = sameRunWith(runtime, collected, runtime.files, *shellVariables);
  const int code = runWithConsole(collecting, args);
  runtime.console.write(resultJson(collected.result(), code));
  runtime.console.flush();
  return code;
}

int runWithOptions(Runtime& runtime, const std::vector<std::string>& args) {
  if (mentionsLongOption(args, "--JSON"))
    return runForJson(runtime, args);
  // Known before the command line is read, so help screens after a mistake don't wait either.
  if (mentionsLongOption(args, "--NO-PAUSE")) {
    PauseFreeConsole console(runtime.console, WrittenTo::StandardOutput);
    // The run's one lock set: the shell-environment file beside an INI file must not wait for
    // the lock its own pair holds.
    Runtime withoutPauses = sameRunWith(runtime, console);
    return runWithConsole(withoutPauses, args);
  }
  return runWithConsole(runtime, args);
}

}  // namespace

int runOrmiva(Runtime& runtime, const std::vector<std::string>& args) {
  return withOutputChecked(runtime.console, runWithOptions(runtime, args));
}

}  // namespace ormiva
