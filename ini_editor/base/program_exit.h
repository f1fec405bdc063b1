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

/// The line that says memory ran out: made in advance, as nothing can be built by then.
inline constexpr std::string_view kOutOfMemoryLine = "Runtime error 203: out of memory";

/// Prints "Runtime error <code>: <what>" as one line, with ": <reason>" after it when `reason` (the
/// operating system's) is not empty, and ends the run with exit code `code`.
[[noreturn]] void runtimeError(Console& console, int code, std::string_view what,
                               std::string_view reason = {});

/// Ends the run with exit code 1 after a file error: unless silent, prints `message` as one line
/// and waits for ENTER first. `reason` is the operating system's reason, when there is one, for a
/// collected result; the message says it itself where it should be shown.
[[noreturn]] void fileError(Runtime& runtime, std::string_view message,
                            std::string_view reason = {});

/// Makes everything printed so far visible, before a step that changes a file: when standard
/// output could not take it, the run ends there with run-time error 101, nothing more touched
/// (the line that says so comes at the end: see withOutputChecked).
void confirmShown(Console& console);

/// The exit code of a run that would end with `code`, once what it printed has gone out: when
/// standard output failed, one line on standard error says so with the reason, and a run that
/// would have ended with 0 ends with run-time error 101 (another failure keeps its own code).
int withOutputChecked(Console& console, int code);

}  // namespace ormiva
