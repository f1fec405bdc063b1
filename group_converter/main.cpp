#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "posix_file_system.h"
#include "program_exit.h"
#include "tavlin_driver.h"

namespace {

/// The host's local date and time now.
std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  tavlin::PosixFileSystem files;
  // The console goes through the file layer, which counts a write that takes nothing as failed.
  tavlin::OutputFile consoleFile(tavlin::openStandardOutput());
  std::ostream console(&consoleFile);
  int code = tavlin::kExitCompleted;
  try {
    const char* const dosDrives = std::getenv("DOS_DRIVES");
    tavlin::runTavlin(args, files, localNow, console, dosDrives ? dosDrives : "");
  } catch (const tavlin::ProgramExit& exit) {
    code = exit.code;
  } catch (const std::bad_alloc&) {
    console << "Out of memory\n";
    code = tavlin::kExitOutOfMemory;
  }
  // Messages that never reached standard output make a completed run a failed one.
  if (!consoleFile.close() && code == tavlin::kExitCompleted) {
    std::cerr << "Can't write <standard output>: " << std::strerror(consoleFile.error()) << "\n";
    code = tavlin::kExitCannotWriteConsole;
  }
  return code;
}
