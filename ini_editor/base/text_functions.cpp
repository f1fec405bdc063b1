/*
 * Upper-cases, trims and cuts text by bytes. The trimming and cutting functions return views into
 * the text they are given, so a result is valid no longer than that text.
 */
#include "base/text_functions.h"

#include <algorithm>

namespace ormiva {

void assignUpperCase(std::string_view text, std::string& out) {
  out.assign(text);
  std::ranges::transform(out, out.begin(), platform::asciiUpper);
}

std::string upperCase(std::string_view text) {
  std::string result;
  assignUpperCase(text, result);
  return result;
}

std::string_view trimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && isBlankOrTab(text[end - 1]))
    --end;
  return text.substr(0, end);
}

std::string_view trimLeft(std::string_view text) {
  if (text.empty())
    return text;
  std::size_t start = 0;
  // Stopping one short of the end keeps the last character even when it is a blank: " \t" gives
  // "\t".
  while (start + 1 < text.size() && isBlankOrTab(text[start]))
    ++start;
  return text.substr(start);
}

std::string_view trimBoth(std::string_view text) {
  const std::string_view left = trimLeft(text);
  const std::string_view both = trimRight(left);
  // Only blanks and tabs: trimLeft kept the last of them, and so does trimBoth.
  return both.empty() ? left : both;
}

std::string_view copyRange(std::string_view text, int first, int last) {
  first = std::max(first, 1);
  // Clamping both ends first lets callers ask beyond the text: 5 to 99 of "abcdef" becomes 5 to 6,
  // "ef".
  last = std::min<int>(last, static_cast<int>(text.size()));
  if (last < first)
    return {};
  return text.substr(static_cast<std::size_t>(first - 1),
                     static_cast<std::size_t>(last - first + 1));
}

std::string_view scanWord(std::string_view text, int& position) {
  const int length = static_cast<int>(text.size());
  int start = std::max(position, 1);
  int end = start;
  while (end <= length && !isBlankOrTab(text[static_cast<std::size_t>(end - 1)]))
    ++end;
  // `end` is the blank that stopped the scan, or length + 1 when the text ran out.
  std::string_view word = copyRange(text, start, end - 1);
  // Steps over one blank only, so two blanks in a row give an empty word on the next call.
  position = end + 1;
  return word;
}

}  // namespace ormiva
