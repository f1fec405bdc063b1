#include "rewrite/key_parts.h"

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

/// Decimal digits without their leading zeros; "" for a number of zeros.
std::string_view withoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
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

std::string_view keyNumber(std::string_view key) {
  return withoutLeadingZeros(key.substr(trailingDigitsStart(key)));
}

bool numberLess(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string nextNumber(std::string_view number) {
  std::string next(number);
  // Add one from the right: trailing nines become zeros, and a number of nines gains a digit.
  std::size_t position = next.size();
  while (position > 0 && next[position - 1] == '9')
    next[--position] = '0';
  if (position == 0)
    next.insert(next.begin(), '1');
  else
    ++next[position - 1];
  return next;
}

std::optional<std::string_view> familyNumber(std::string_view familyKey, std::string_view key) {
  if (equalsIgnoringCase(keyStemText(key), familyKey) || equalsIgnoringCase(key, familyKey))
    return keyNumber(key);
  if (key.size() <= familyKey.size() ||
      !equalsIgnoringCase(key.substr(0, familyKey.size()), familyKey))
    return std::nullopt;
  const std::string_view digits = key.substr(familyKey.size());
  if (trailingDigitsStart(digits) != 0)
    return std::nullopt;
  return withoutLeadingZeros(digits);
}

}  // namespace ormiva
