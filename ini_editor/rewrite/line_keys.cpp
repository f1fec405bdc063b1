#include "rewrite/line_keys.h"

#include <charconv>

#include "base/text_functions.h"

namespace ormiva {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Where the run of digits at the end of `key` begins.
std::size_t trailingDigitsStart(std::string_view key) {
  std::size_t start = key.size();
  while (start > 0 && isDigit(key[start - 1]))
    --start;
  return start;
}

}  // namespace

KeyValue splitKeyValue(std::string_view line) {
  const std::string_view text = trimBoth(line);
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos)
    return {trimRight(text), {}};
  return {trimRight(text.substr(0, equals)), trimLeft(text.substr(equals + 1))};
}

KeyValue splitCommentedKeyValue(std::string_view line) {
  KeyValue parts = splitKeyValue(line);
  // A line such as "=x" has an empty key, on which substr(1) would throw.
  if (!parts.key.empty())
    parts.key = trimRight(parts.key.substr(1));
  return parts;
}

std::string_view keyStemText(std::string_view key) {
  return trimRight(key.substr(0, trailingDigitsStart(key)));
}

std::string keyStem(std::string_view key) {
  return upperCase(keyStemText(key));
}

std::int64_t keyNumber(std::string_view key) {
  std::int64_t number = 0;
  const std::string_view digits = key.substr(trailingDigitsStart(key));
  const std::errc error = std::from_chars(digits.data(), digits.data() + digits.size(), number).ec;
  // Saturate rather than wrap: a huge number must never read as a small one, or a new key would
  // reuse a number the family already has.
  if (error == std::errc::result_out_of_range || number >= kKeyNumberLimit)
    return kKeyNumberLimit;
  return number;
}

}  // namespace ormiva
