/*
 * Builds the host's services, hands them to runOrmiva in one Runtime together with the arguments
 * after the program name, and returns its exit code. Standard output is flushed last, after the
 * services are gone, and a failure there can turn success into an error.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "base/runtime.h"
#include "front_end/program.h"
#include "host/host_platform.h"

int main(int argc, char** argv) {
  int code;
  try {
    ormiva::StandardConsole console;
    ormiva::ProcessEnvironment environment;
    ormiva::PosixFileSystem files;
    std::unique_ptr<ormiva::GroupMembership> membership =
        ormiva::makeHostGroupMembership(environment, files);
    std::unique_ptr<ormiva::InterpreterEnvironment> shellVariables =
        ormiva::makeHostInterpreterEnvironment(environment, files, console);
    ormiva::Runtime runtime{console, environment, files, *membership, *shellVariables, {}};
    code = ormiva::runOrmiva(runtime, std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fputs("Runtime error 203: out of memory\n", stdout);
    code = ormiva::kOutOfMemory;
  }
  // Output that never reached standard output is a failed console write: the run did not end as
  // its exit code would claim.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // A code that already reports an error is kept, and only 0 is replaced. The message goes to
    // stderr because stdout is the stream that failed.
    if (code == 0) {
      std::fprintf(stderr, "Runtime error %d: can't write <standard output>: %s\n",
                   ormiva::kDiskWriteError, std::strerror(errno));
      code = ormiva::kDiskWriteError;
    }
  }
  return code;
}
