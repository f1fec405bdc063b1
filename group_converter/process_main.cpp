#include "process_main.h"

#include <iostream>
#include <new>

#include "program_exit.h"
#include "tavlin_driver.h"

namespace tavlin {

int runAsProcess(std::span<const std::string> args, FileSystem& files, const Clock& clock) {
  // Only the C++ streams write to the console, so they need not keep step with C stdio.
  std::ios::sync_with_stdio(false);
  int code = kExitCompleted;
  try {
    runTavlin(args, files, clock, std::cout);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const std::bad_alloc&) {
    std::cout << "Out of memory\n";
    code = kExitOutOfMemory;
  }
  std::cout.flush();
  return code;
}

}  // namespace tavlin
