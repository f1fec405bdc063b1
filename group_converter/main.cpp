#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "command_line.h"
#include "program_exit.h"

int main(int argc, char** argv) {
  // Only the C++ streams write to the console, so they need not keep step with C stdio.
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  int code = tavlin::kExitCompleted;
  try {
    tavlin::runTavlin(args, tavlin::localNow, std::cout);
  } catch (const tavlin::ProgramExit& exit) {
    code = exit.code;
  } catch (const std::bad_alloc&) {
    std::cout << "Out of memory\n";
    code = tavlin::kExitOutOfMemory;
  }
  std::cout.flush();
  return code;
}
