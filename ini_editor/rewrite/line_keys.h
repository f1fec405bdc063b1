#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ormiva {

/// A key line taken apart; both parts point into the line.
struct KeyValue {
  std::string_view key;    ///< text before the first "=", right-trimmed
  std::string_view value;  ///< text after the first "=", left-trimmed
};

/// Splits `line` at its first "=" after trimming both ends; without "=" the value is empty.
KeyValue splitKeyValue(std::string_view line);

/// Key and value of a commented key line: split as a key line, then the key loses its ";" and
/// is right-trimmed (blanks after the ";" stay part of the key).
KeyValue splitCommentedKeyValue(std::string_view line);

/// The stem of a numbered key as it stands: the key without its trailing digits and the blanks
/// in front of them ("Port 3" -> "Port"); not upper-cased.
std::string_view keyStemText(std::string_view key);

/// Upper-case stem of a numbered key: "Group12" -> "GROUP", "Port 3" -> "PORT", "123" -> "".
std::string keyStem(std::string_view key);

/// The largest key number kept in a command entry.
constexpr std::int16_t kMaxKeyNumber = INT16_MAX;

/// The largest key number read; a longer or larger digit run counts as this number.
constexpr std::int64_t kKeyNumberLimit = 999'999'999'999;

/// The number that the trailing digits of `key` spell ("Group007" -> 7); 0 without trailing
/// digits; kKeyNumberLimit when the digits spell a larger number. Wider than 16 bits, so that a
/// new key is numbered past every key of its family, however large.
std::int64_t keyNumber(std::string_view key);

}  // namespace ormiva
