/*
 * Builds the host's console, environment, group membership and shell variables, gathers them in a
 * Runtime and runs the program on it. Running out of memory at any of these steps becomes an exit
 * code; other exceptions go on to the caller.
 */
#include "program/run_on_host.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "base/runtime.h"
#include "front_end/program.h"
#include "host/host_platform.h"
#include "platform/host_files.h"

namespace ormiva {

int runOnHost(const std::vector<std::string>& args, platform::FileSystem& files) {
  int code;
  try {
    StandardConsole console;
    ProcessEnvironment environment;
    std::unique_ptr<GroupMembership> membership = makeHostGroupMembership(environment, files);
    // One lock set for the run: the pairs and the shell-environment file share it.
    auto locks = std::make_shared<platform::LockSet>();
    std::unique_ptr<InterpreterEnvironment> shellVariables =
        makeHostInterpreterEnvironment(environment, files, console, locks);
    Runtime runtime{console, environment, files, *membership, *shellVariables, {}};
    runtime.locks = locks;
    code = runOrmiva(runtime, args);
  } catch (const std::bad_alloc&) {
    // Goes straight to the C runtime: the console was destroyed when the exception left the try
    // block.
    std::fwrite(kOutOfMemoryLine.data(), 1, kOutOfMemoryLine.size(), stdout);
    std::fputc('\n', stdout);
    code = kOutOfMemory;
  }
  return code;
}

}  // namespace ormiva
