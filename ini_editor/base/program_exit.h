#pragma once
#include <string_view>

#include "platform/program_exit.h"

namespace ormiva {

class Console;
struct Runtime;

/// Run-time error numbers for failures the program reports as run-time errors.
enum RuntimeErrorCode : int {
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kLineTooLong = 201,
  kOutOfMemory = 203,
};

/// Prints "Runtime error <code>: <what>" as one line and ends the run with exit code `code`.
[[noreturn]] void runtimeError(Console& console, int code, std::string_view what);

/// Ends the run with exit code 1 after a file error: unless silent, prints `message` as one line
/// and waits for ENTER first.
[[noreturn]] void fileError(Runtime& runtime, std::string_view message);

}  // namespace ormiva
