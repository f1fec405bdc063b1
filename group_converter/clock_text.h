#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace tavlin {

/// Gives the local date and time; a parameter so that tests can fix it.
using Clock = std::function<std::tm()>;

/// The host's local date and time now.
std::tm localNow();

/// `time` in the C asctime form without its newline: "Tue Nov 22 10:05:09 1994".
std::string asctimeText(const std::tm& time);

}  // namespace tavlin
