/*
 * Reads a hot-key text from left to right: each name before a "+" sets one bit of the high byte,
 * and what is left after the last "+" gives the low byte, so a plain OR joins the two.
 */
#include "hot_key.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/ascii_text.h"

namespace tavlin {

using platform::equalsIgnoringCase;

namespace {

struct Modifier {
  std::string_view name;
  std::uint16_t bit;
};

constexpr std::array<Modifier, 3> kModifiers{
    {{"Shift", 0x0100}, {"Ctrl", 0x0200}, {"Alt", 0x0400}}};
constexpr std::uint16_t kF1 = 0x70;

/// Low byte of the key that ends a hot-key text; nullopt for a text that names no key.
std::optional<std::uint16_t> keyCode(std::string_view key) {
  if (key.size() == 1) {
    const char c = key.front();
    if (c >= '0' && c <= '9') {
      return static_cast<std::uint16_t>(c);
    }
    if (c >= 'a' && c <= 'z') {
      return static_cast<std::uint16_t>(c - 'a' + 'A');
    }
    if (c >= 'A' && c <= 'Z') {
      return static_cast<std::uint16_t>(c);
    }
    return std::nullopt;
  }
  // The size check comes first so that key[1] exists, also for the empty rest of "Ctrl+". A
  // leading zero is refused here because from_chars would read "F05" as 5.
  if (key.size() < 2 || (key.front() != 'F' && key.front() != 'f') || key[1] == '0') {
    return std::nullopt;
  }
  unsigned number = 0;
  const auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), number);
  // from_chars stops without an error at the "x" of "F5x"; only the comparison of `end` refuses
  // such a tail.
  if (error != std::errc{} || end != key.data() + key.size() || number < 1 || number > 12) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(kF1 + number - 1);
}

}  // namespace

std::optional<std::uint16_t> hotKeyCode(std::string_view text) {
  std::uint16_t modifiers = 0;
  for (std::size_t plus = text.find('+'); plus != std::string_view::npos; plus = text.find('+')) {
    const std::string_view name = text.substr(0, plus);
    const auto* modifier =
        std::find_if(kModifiers.begin(), kModifiers.end(),
                     [name](const Modifier& m) { return equalsIgnoringCase(name, m.name); });
    // A repeated modifier is refused too, its bit being set already.
    if (modifier == kModifiers.end() || (modifiers & modifier->bit) != 0) {
      return std::nullopt;
    }
    modifiers |= modifier->bit;
    text.remove_prefix(plus + 1);
  }
  const std::optional<std::uint16_t> key = keyCode(text);
  if (!key) {
    return std::nullopt;
  }
  // "Ctrl+Alt+D" gives 0x0200 | 0x0400 | 0x44 = 0x0644.
  return static_cast<std::uint16_t>(modifiers | *key);
}

}  // namespace tavlin
