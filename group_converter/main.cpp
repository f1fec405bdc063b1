#include <cstdlib>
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
  // Only the C++ streams write to the console, so they need not keep step with C stdio.
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  tavlin::PosixFileSystem files;
  int code = tavlin::kExitCompleted;
  try {
    const char* const dosDrives = std::getenv("DOS_DRIVES");
    tavlin::runTavlin(args, files, localNow, std::cout, dosDrives ? dosDrives : "");
  } catch (const tavlin::ProgramExit& exit) {
    code = exit.code;
  } catch (const std::bad_alloc&) {
    std::cout << "Out of memory\n";
    code = tavlin::kExitOutOfMemory;
  }
  std::cout.flush();
  return code;
}
