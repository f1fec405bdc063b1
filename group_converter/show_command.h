#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlin {

/// Name written after "Display=" for the low byte of `showCommand`: "SW_HIDE" to "SW_RESTORE"
/// for 0 to 9, "SW_???????" for any other low byte.
std::string_view showCommandName(std::uint16_t showCommand);

/// Number 0 to 9 of a show-command name, compared ignoring case; nullopt for any other text.
std::optional<std::uint16_t> showCommandNumber(std::string_view name);

}  // namespace tavlin
