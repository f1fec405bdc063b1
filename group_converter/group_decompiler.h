#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tavlin {

/// Gives the local date and time for the "Decompiled at" line; a parameter so that tests can
/// fix it.
using Clock = std::function<std::tm()>;

/// `time` in the C asctime form without its newline: "Tue Nov 22 10:05:09 1994".
std::string asctimeText(const std::tm& time);

/// Name written after "Display=" for the low byte of `showCommand`: "SW_HIDE" to "SW_RESTORE"
/// for 0 to 9, "SW_???????" for any other low byte.
std::string_view showCommandName(std::uint16_t showCommand);

/// What the start of a file says about it being a group file.
enum class HeaderCheck {
  Valid,      ///< 34 header bytes that begin with PMCC
  TooShort,   ///< fewer than 34 bytes
  NotAGroup,  ///< the magic differs in some byte
};

/// Checks the header of a group image before anything is written for it.
HeaderCheck checkGroupHeader(std::span<const std::uint8_t> image);

/// What the GRI text names besides the group itself.
struct DecompileOptions {
  std::string sourceName;        ///< the GRP file name as typed, cut to fit its comment line
  bool commandSections = false;  ///< name item sections by command line (/s)
  std::tm time{};                ///< local time for the "Decompiled at" line
  int codePage = 0;  ///< the group's texts are in this code page and go out as UTF-8; 0: as stored
};

/// A group text that the code page does not define, where decompiling met it.
struct UnconvertibleText {
  std::size_t line = 0;  ///< the GRI line it would stand in; the first line is 1
  std::string section;   ///< the item section it belongs to; empty in the group section
};

/// Writes the GRI text of `image` (the start of a group file, as far as 16-bit offsets reach) to
/// `gri` with CR LF line ends, and "Can't read PRG Item Nr. %i" for a record past its end to
/// `console`. Writes nothing when the header does not check Valid. With a code page, returns the
/// first text that it does not define (written as stored).
std::optional<UnconvertibleText> decompileImage(std::span<const std::uint8_t> image,
                                                const DecompileOptions& options, std::ostream& gri,
                                                std::ostream& console);

}  // namespace tavlin
