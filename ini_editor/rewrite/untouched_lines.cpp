#include "rewrite/untouched_lines.h"

#include "base/line_end_scan.h"
#include "base/text_file.h"
#include "base/text_functions.h"

namespace ormiva {

std::size_t untouchedLinesLength(std::string_view bytes, std::string_view lineEnd) {
  std::string_view rest = bytes;
  while (!rest.empty() && !rest.starts_with('[') && !rest.starts_with(";[")) {
    // The first CR, LF or Ctrl-Z must be the new file's line end itself: a lone CR, a lone LF in
    // a CR LF file, a CR LF in an LF file and Ctrl-Z are all left to the line by line path.
    const std::size_t length =
        static_cast<std::size_t>(findLineEnd(rest.data(), rest.data() + rest.size()) - rest.data());
    if (length == 0 || isBlankOrTab(rest[length - 1]) || length > kMaxIniLineLength ||
        !rest.substr(length).starts_with(lineEnd)) {
      break;
    }
    rest.remove_prefix(length + lineEnd.size());
  }
  return bytes.size() - rest.size();
}

}  // namespace ormiva
