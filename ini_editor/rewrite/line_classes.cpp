#include "rewrite/line_classes.h"

#include "base/text_functions.h"

namespace ormiva {
namespace {

void assignUpper(std::string_view text, std::string& out) {
  out.assign(text);
  for (char& c : out)
    c = upperChar(c);
}

}  // namespace

void trimLineEnd(std::string& line) {
  std::size_t end = line.size();
  while (end > 0 && isBlankOrTab(line[end - 1]))
    --end;
  if (end != line.size())
    line.resize(end);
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
  assignUpper(line, name);
}

void commentedHeaderSectionName(std::string_view line, std::string& name) {
  assignUpper(trimRight(line.substr(line.empty() ? 0 : 1)), name);
}

}  // namespace ormiva
