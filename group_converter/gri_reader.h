#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "group_info.h"

namespace tavlin {

/// True when `a` and `b` are equal with the letters a to z and A to Z taken as the same.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

/// Number 0 to 9 of a show-command name, compared ignoring case; nullopt for any other text.
std::optional<std::uint16_t> showCommandNumber(std::string_view name);

/// Cuts DOS text into the pieces a GRI file is read in: a line ends at LF, CR LF counts as LF,
/// Ctrl-Z ends the text, and a line longer than 254 characters goes on as a piece of its own.
class GriPieces {
 public:
  /// Reads from `in`, which must outlive this object.
  explicit GriPieces(std::istream& in) : in_(in) {}

  /// Next piece without its line end, cut at a zero byte; false at the end of the text.
  bool next(std::string& piece);

 private:
  std::istream& in_;
  bool ended_ = false;
};

/// Number of a GRI value: leading white space, an optional sign, then decimal digits up to the
/// first other character, kept modulo 65536; no digits give 0.
std::uint16_t griNumber(std::string_view value);

/// Reads GRI text from `in` into a group; `commandSections` names items by command line.
/// Warnings go to `console` as they are met. Item sections beyond 84 set `tooManyItems` and are
/// not kept. Ends the run with exit code 1 when memory runs out.
GroupInfo readGroupInfo(std::istream& in, bool commandSections, std::ostream& console);

}  // namespace tavlin
