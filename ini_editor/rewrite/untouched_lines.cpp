#include "rewrite/untouched_lines.h"

#include "base/line_end_scan.h"
#include "base/text_file.h"
#include "base/text_functions.h"

namespace ormiva {

std::size_t untouchedLinesLength(std::string_view bytes, std::string_view lineEnd) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* line = begin;
  while (line != end) {
    if (*line == '[' || (*line == ';' && end - line > 1 && line[1] == '['))
      break;
    // The first CR, LF or Ctrl-Z must be the new file's line end itself: a lone CR, a lone LF in
    // a CR LF file, a CR LF in an LF file and Ctrl-Z are all left to the line by line path.
    const char* const stop = findLineEnd(line, end);
    if (stop == line || isBlankOrTab(stop[-1]) ||
        static_cast<std::size_t>(stop - line) > kMaxIniLineLength ||
        static_cast<std::size_t>(end - stop) < lineEnd.size() || stop[0] != lineEnd[0] ||
        (lineEnd.size() == 2 && stop[1] != lineEnd[1])) {
      break;
    }
    line = stop + lineEnd.size();
  }
  return static_cast<std::size_t>(line - begin);
}

}  // namespace ormiva
