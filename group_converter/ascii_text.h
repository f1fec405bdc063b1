#pragma once
#include <string_view>

namespace tavlin {

/// True when `a` and `b` are equal with the letters a to z and A to Z taken as the same.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace tavlin
