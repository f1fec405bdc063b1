/*
 * Maps show-command numbers to names and back through one table, in which the index is the number.
 */
#include "show_command.h"

#include <array>

#include "ascii_text.h"

namespace tavlin {

namespace {

constexpr std::array<std::string_view, 10> kNames{
    "SW_HIDE", "SW_SHOWNORMAL", "SW_SHOWMINIMIZED",     "SW_SHOWMAXIMIZED", "SW_SHOWNOACTIVATE",
    "SW_SHOW", "SW_MINIMIZE",   "SW_SHOWMINNOACTIVATE", "SW_SHOWNA",        "SW_RESTORE",
};

}  // namespace

std::string_view showCommandName(std::uint16_t showCommand) {
  // Only the low byte says how the group window is shown.
  const unsigned low = showCommand & 0xFFu;
  // 0x0103 has low byte 3 and gives SW_SHOWMAXIMIZED; 0x000A is just past the table and gives the
  // question marks.
  return low < kNames.size() ? kNames[low] : "SW_???????";
}

std::optional<std::uint16_t> showCommandNumber(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (equalsIgnoreCase(name, kNames[i])) {
      return static_cast<std::uint16_t>(i);
    }
  }
  return std::nullopt;
}

}  // namespace tavlin
