#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ormiva {

/// 1-based position of the first element of `list` that equals `element` ignoring letter case;
/// elements start at position 1 and after every "," or blank and end at the end, a "," or a
/// blank. 0 when there is none or `element` is empty.
std::size_t findListItem(std::string_view list, std::string_view element);

/// Sets `out` to the rewritten key line: `key`, "=", `value`.
void rewrittenKeyLine(std::string_view key, std::string_view value, std::string& out);

/// Sets `out` to `line` commented out: ";" in front.
void commentedLine(std::string_view line, std::string& out);

/// Sets `out` to a commented key line uncommented: only its first ";" goes.
void uncommentedKeyLine(std::string_view line, std::string& out);

/// Sets `out` to a commented header uncommented: without its ";" and trailing blanks.
void uncommentedHeader(std::string_view line, std::string& out);

/// Sets `out` to `line` (whose value is `value`) with `element` appended, or to `line` itself
/// when the list already holds it. A leading "," of `element` is the separator; without one a
/// blank separates. To an empty value the element goes without separator.
void appendListValue(std::string_view line, std::string_view value, std::string_view element,
                     std::string& out);

/// Sets `out` to the line with `element` put in front of the list, written with the command's
/// `key`; `line` itself when the list already holds it. A trailing "," of `element` is the
/// separator; without one a blank separates.
void prependListValue(std::string_view line, std::string_view value, std::string_view key,
                      std::string_view element, std::string& out);

/// Sets `out` to the line without the first `element` of its list and at most two separators in
/// front of it, written with the command's `key`; `line` itself when the list does not hold it.
void removeListValue(std::string_view line, std::string_view value, std::string_view key,
                     std::string_view element, std::string& out);

}  // namespace ormiva
