#include "platform/ascii_text.h"

#include <algorithm>

namespace platform {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, asciiUpper, asciiUpper);
}

}  // namespace platform
