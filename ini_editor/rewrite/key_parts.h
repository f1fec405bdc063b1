#pragma once
#include <optional>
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

/// The number that the trailing digits of `key` spell, as decimal digits without leading zeros
/// ("Group007" -> "7"); empty for 0 and without trailing digits. A digit run of any length is
/// kept whole, so a new key is numbered past every key of its family, however large.
std::string_view keyNumber(std::string_view key);

/// True when decimal number `a` is less than `b`; both are digits without leading zeros, empty
/// for 0.
bool numberLess(std::string_view a, std::string_view b);

/// The decimal number after `number` (digits without leading zeros, empty for 0): "" -> "1",
/// "199" -> "200".
std::string nextNumber(std::string_view number);

/// The number under which key `key` belongs to the family that "!" adds to as `familyKey` plus a
/// number (letter case ignored): the trailing digits of `key` when its stem or the whole key is
/// `familyKey`, the digits after `familyKey` when `key` is `familyKey` followed by digits only
/// ("Port12" is number 2 of "Port1"); nothing when it is no key of that family.
std::optional<std::string_view> familyNumber(std::string_view familyKey, std::string_view key);

}  // namespace ormiva
