/*
 * Sorts INI lines by their first characters and makes upper-case section names from headers;
 * trimLineEnd has to run before classifyLine, or a line of blanks would count as a key line.
 */
#include "rewrite/line_classes.h"

#include "base/text_functions.h"

namespace ormiva {

void trimLineEnd(std::string& line) {
  line.resize(trimRight(line).size());
}

LineClass classifyLine(std::string_view line) {
  if (line.empty())
    return LineClass::Blank;
  if (line[0] == ';') {
    if (line.size() >= 3 && line[1] == '[')
      return LineClass::CommentedHeader;
    return line.size() <= 2 ? LineClass::ShortComment : LineClass::LongComment;
  }
  if (line[0] == '[')
    return LineClass::SectionHeader;
  return LineClass::KeyLine;
}

void headerSectionName(std::string_view line, std::string& name) {
  assignUpperCase(line, name);
}

void commentedHeaderSectionName(std::string_view line, std::string& name) {
  // An empty line keeps offset 0, because substr(1) on it would throw.
  assignUpperCase(trimRight(line.substr(line.empty() ? 0 : 1)), name);
}

}  // namespace ormiva
