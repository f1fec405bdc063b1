/*
 * Cuts two names out of one line by running the same field scanner twice over a shared position.
 */
#include "front_end/pair_line.h"

#include "base/text_functions.h"

namespace ormiva {
namespace {

/// The name field at 0-based `at`; `at` ends after it. False for an unterminated quote.
bool nameField(std::string_view line, std::size_t& at, ShortText& name) {
  if (at < line.size() && line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    if (close == std::string_view::npos)
      return false;
    // For `"x y"A.CMD` the closing quote is at 4 and `at` becomes 5, so the next field may follow
    // without a blank.
    name = ShortText(line.substr(at + 1, close - at - 1));
    at = close + 1;
    return true;
  }
  // scanWord counts columns from 1, hence the +1 going in and the -1 coming out.
  int position = static_cast<int>(at) + 1;
  name = ShortText(scanWord(line, position));
  at = static_cast<std::size_t>(position - 1);
  return true;
}

}  // namespace

PairLine splitPairLine(std::string_view line) {
  PairLine pair;
  std::size_t at = 0;
  if (!nameField(line, at, pair.iniName)) {
    pair.unterminatedQuote = true;
    return pair;
  }
  while (at < line.size() && isBlankOrTab(line[at]))
    ++at;
  pair.unterminatedQuote = !nameField(line, at, pair.cmdName);
  return pair;
}

}  // namespace ormiva
