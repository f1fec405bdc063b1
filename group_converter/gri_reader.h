#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "group_info.h"

namespace tavlin {

/// Number 0 to 9 of a show-command name, compared ignoring case; nullopt for any other text.
std::optional<std::uint16_t> showCommandNumber(std::string_view name);

/// Number of a GRI value: leading white space, an optional sign, then decimal digits up to the
/// first other character, kept modulo 65536; no digits give 0.
std::uint16_t griNumber(std::string_view value);

/// How GRI text is read.
struct GriOptions {
  bool commandSections = false;  ///< item sections are named by command line (/s)
  bool strict = false;           ///< a line that would be warned about ends the run (--strict)
  int codePage = 0;              ///< the text is UTF-8, the group's texts are in this code page
  std::string name;              ///< the GRI file name, as error lines give it
};

/// One error line: "GRI-File <name> line N: " and `what`, followed by " in [section]" when
/// `section` is not empty.
std::string griErrorLine(std::string_view name, std::size_t line, std::string_view what,
                         std::string_view section);

/// Reads GRI text from `in` into a group. Warnings go to `console` as they are met; with
/// `strict` the first is an error line instead and the run ends with kExitBadText, as it does
/// for a text that is not UTF-8 or that the code page cannot hold. Warnings and errors met before
/// the first "[Group Info]" line wait for it: without one (`hasGroupSection` false) the text is
/// no GRI file and neither is shown. A leading byte-order mark is skipped and makes the text
/// UTF-8 for the default code page when `codePage` is 0; without a code page, text that is UTF-8
/// beyond ASCII sets `looksLikeUtf8`. Input that begins with a group file's magic or holds a zero
/// byte sets `notText` and is not read further. Item sections beyond 84 set `tooManyItems` and
/// are not kept. Ends the run with exit code 1 when memory runs out.
GroupInfo readGroupInfo(std::istream& in, const GriOptions& options, std::ostream& console);

/// readGroupInfo with the options of a plain command line and `commandSections`.
GroupInfo readGroupInfo(std::istream& in, bool commandSections, std::ostream& console);

}  // namespace tavlin
