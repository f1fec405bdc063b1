#include "platform/dos_drives.h"

#include <algorithm>
#include <cstddef>

#include "platform/ascii_text.h"

namespace platform {
namespace {

/// `text` without blanks and tabs at either end; only blanks and tabs give an empty text.
std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

/// 0 to 25 for a letter A to Z in either case, else nothing.
std::optional<std::size_t> driveIndex(std::string_view letter) {
  if (letter.size() != 1)
    return std::nullopt;
  const char c = asciiUpper(letter[0]);
  if (c >= 'A' && c <= 'Z')
    return static_cast<std::size_t>(c - 'A');
  return std::nullopt;
}

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

DriveTableParse parseDriveTable(std::string_view text) {
  DriveTableParse result;
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string_view entry = trimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (entry.empty())
      continue;
    const std::size_t equals = entry.find('=');
    const std::optional<std::size_t> index = equals == std::string_view::npos
                                                 ? std::nullopt
                                                 : driveIndex(trimBlanks(entry.substr(0, equals)));
    const std::string_view folder = equals == std::string_view::npos
                                        ? std::string_view()
                                        : trimBlanks(entry.substr(equals + 1));
    if (!index || folder.empty() || !result.drives[*index].empty()) {
      result.badEntry = std::string(entry);
      return result;
    }
    result.drives[*index] = folder;
  }
  return result;
}

std::optional<std::string> mapDrive(const DriveTable& drives, std::string_view name) {
  if (name.size() < 2 || name[1] != ':')
    return std::nullopt;
  const std::optional<std::size_t> index = driveIndex(name.substr(0, 1));
  if (!index || drives[*index].empty())
    return std::nullopt;
  std::string path = drives[*index];
  std::string_view rest = name.substr(2);
  while (!rest.empty() && isSeparator(rest[0]))
    rest.remove_prefix(1);
  if (rest.empty())
    return path;
  if (!isSeparator(path.back()))
    path += '/';
  const std::size_t restStart = path.size();
  path += rest;
  std::replace(path.begin() + static_cast<std::ptrdiff_t>(restStart), path.end(), '\\', '/');
  return path;
}

}  // namespace platform
