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

/// Prints "Runtime error <code>: <what>" as one line, with ": <reason>" after it when `reason` (the
/// operating system's) is not empty, and ends the run with exit code `code`.
[[noreturn]] void runtimeError(Console& console, int code, std::string_view what,
                               std::string_view reason = {});

/// Ends the run with exit code 1 after a file error: unless silent, prints `message` as one line
/// and waits for ENTER first. `reason` is the operating system's reason, when there is one, for a
/// collected result; the message says it itself where it should be shown.
[[noreturn]] void fileError(Runtime& runtime, std::string_view message,
                            std::string_view reason = {});

}  // namespace ormiva
