#pragma once
#include <functional>
#include <string_view>

namespace ormiva {

class LineReader;

/// Calls `visit` with the section and the right-trimmed line of every key line that `reader`
/// reads, in file order, until `visit` gives false. The section is named as the rewrite pass names
/// it: the upper-cased header line, empty in front of the first header; the lines after a
/// commented header belong to its section.
void forEachKeyLine(
    LineReader& reader,
    const std::function<bool(std::string_view section, std::string_view line)>& visit);

}  // namespace ormiva
