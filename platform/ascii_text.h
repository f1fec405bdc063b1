#pragma once
#include <string_view>

namespace platform {

/// `c` as A to Z when it is a letter a to z; every other byte as it is.
inline char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// True when `a` and `b` are equal with the letters a to z and A to Z taken as the same (every
/// other byte compared as it is).
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
