/*
 * Compares texts byte by byte after folding only a to z, so no locale changes the result.
 */
#include "ascii_text.h"

#include <algorithm>

namespace tavlin {

namespace {

char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, asciiUpper, asciiUpper);
}

}  // namespace tavlin
