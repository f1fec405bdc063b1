#pragma once
#include <string_view>

namespace ormiva {

struct Runtime;

/// Ends the run with exit code 1 after a file error: unless silent, prints `message` as one line
/// and waits for ENTER first.
[[noreturn]] void fileError(Runtime& runtime, std::string_view message);

}  // namespace ormiva
