#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlin {

/// Program Manager's hot-key code of a readable text: the modifiers "Ctrl", "Alt" and "Shift"
/// in any order, each at most once and joined by "+", then a letter, a digit or F1 to F12, all
/// in either letter case ("Ctrl+Alt+D", "shift+f5", "Q"). The high byte holds 1 for Shift, 2 for
/// Ctrl and 4 for Alt; the low byte the upper-case letter's or the digit's code, or 0x70 to 0x7B
/// for F1 to F12. nullopt for any other text.
std::optional<std::uint16_t> hotKeyCode(std::string_view text);

}  // namespace tavlin
