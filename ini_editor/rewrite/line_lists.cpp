#include "rewrite/line_lists.h"

#include "base/text_functions.h"
#include "rewrite/line_classes.h"

namespace ormiva {
namespace {

bool isSeparator(char c) {
  return c == ',' || c == ' ';
}

/// The characters of the line after its first "=", as they stand.
std::string_view afterEquals(std::string_view line) {
  const std::size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
}

}  // namespace

std::size_t findListItem(std::string_view list, std::string_view element) {
  if (element.empty())
    return 0;
  for (std::size_t start = 0; start + element.size() <= list.size(); ++start) {
    if (start > 0 && !isSeparator(list[start - 1]))
      continue;
    const std::size_t end = start + element.size();
    if ((end == list.size() || isSeparator(list[end])) &&
        equalsIgnoringCase(list.substr(start, element.size()), element)) {
      return start + 1;
    }
  }
  return 0;
}

void rewrittenKeyLine(std::string_view key, std::string_view value, std::string& out) {
  out.assign(key);
  out += '=';
  out += value;
}

void commentedLine(std::string_view line, std::string& out) {
  out.clear();
  out.push_back(';');
  out.append(line);
}

void uncommentedKeyLine(std::string_view line, std::string& out) {
  out.assign(line.substr(line.empty() ? 0 : 1));
}

void uncommentedHeader(std::string_view line, std::string& out) {
  out.assign(trimRight(line.substr(line.empty() ? 0 : 1)));
}

void appendListValue(std::string_view line, std::string_view value, std::string_view element,
                     std::string& out) {
  const bool leadingComma = !element.empty() && element[0] == ',';
  const std::string_view wanted = leadingComma ? element.substr(1) : element;
  out.assign(line);
  if (findListItem(value, wanted) != 0)
    return;
  if (!value.empty()) {
    if (!leadingComma)
      out += ' ';
    out += element;
    return;
  }
  // A key line without "=" gets one, so the element lands in the value and not in the key.
  if (line.find('=') == std::string_view::npos)
    out += '=';
  out += wanted;
}

void prependListValue(std::string_view line, std::string_view value, std::string_view key,
                      std::string_view element, std::string& out) {
  const bool trailingComma = !element.empty() && element.back() == ',';
  const std::string_view wanted = trailingComma ? element.substr(0, element.size() - 1) : element;
  if (findListItem(value, wanted) != 0) {
    out.assign(line);
    return;
  }
  out.assign(key);
  out += '=';
  if (trailingComma && value.empty()) {
    out += wanted;
    return;
  }
  out += element;
  if (!trailingComma)
    out += ' ';
  out += afterEquals(line);
}

void removeListValue(std::string_view line, std::string_view value, std::string_view key,
                     std::string_view element, std::string& out) {
  const std::size_t p = findListItem(value, element);
  if (p == 0) {
    out.assign(line);
    return;
  }
  const std::size_t m = element.size();
  out.assign(key);
  out += '=';
  // p is 1-based; the character at position i is value[i - 1]. Up to two separators in front
  // of the element go with it; anything else there stays.
  if (p > 3)
    out += value.substr(0, p - 3);
  if (p >= 3 && !isSeparator(value[p - 3]))
    out += value[p - 3];
  if (p >= 2 && !isSeparator(value[p - 2]))
    out += value[p - 2];
  const std::size_t rest = p == 1 ? m + 1 : p + m - 1;  // 0-based start of what stays
  if (rest < value.size())
    out += value.substr(rest);
}

}  // namespace ormiva
