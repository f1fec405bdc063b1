#include "rewrite/key_line_scan.h"

#include <string>

#include "base/text_file.h"
#include "rewrite/line_classes.h"

namespace ormiva {

void forEachKeyLine(
    LineReader& reader,
    const std::function<bool(std::string_view section, std::string_view line)>& visit) {
  std::string line;
  std::string currentSection;
  while (reader.readLine(line)) {
    trimLineEnd(line);
    switch (classifyLine(line)) {
      case LineClass::SectionHeader:
        headerSectionName(line, currentSection);
        break;
      case LineClass::CommentedHeader:
        // The lines after a commented header belong to its section, as in the rewrite pass.
        commentedHeaderSectionName(line, currentSection);
        break;
      case LineClass::KeyLine:
        if (!visit(currentSection, line))
          return;
        break;
      default:
        break;
    }
  }
}

}  // namespace ormiva
