#include "platform/dos_name_lookup.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/ascii_text.h"

namespace platform {
namespace {

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

/// `part` inside `folder` ("" for the current folder).
std::string inFolder(const std::string& folder, std::string_view part) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/')
    path += '/';
  path += part;
  return path;
}

/// The spelling under which `part` is in `folder`: `part` itself when it is there as written,
/// else its one match ignoring case. Nothing when it is not there; `ambiguous` is set when several
/// entries match and none is spelled as given, `error` when the folder can't be listed.
std::optional<std::string> findPart(FileSystem& files, const std::string& folder,
                                    std::string_view part, bool& ambiguous, int& error) {
  if (part == "." || part == ".." || files.exists(inFolder(folder, part)))
    return std::string(part);
  const std::optional<std::vector<std::string>> entries =
      files.listFolder(folder.empty() ? "." : folder);
  if (!entries) {
    if (errno != ENOENT && errno != ENOTDIR)
      error = errno;
    return std::nullopt;
  }
  std::vector<std::string> matches;
  std::ranges::copy_if(*entries, std::back_inserter(matches), [part](const std::string& entry) {
    return equalsIgnoringCase(entry, part);
  });
  if (std::ranges::find(matches, part) != matches.end())
    return std::string(part);
  ambiguous = matches.size() > 1;
  if (matches.size() != 1)
    return std::nullopt;
  return matches.front();
}

}  // namespace

FoundName findDosName(FileSystem& files, std::string_view name) {
  if (name.empty() || files.exists(std::string(name)))
    return {std::string(name)};
  std::string folder = isSeparator(name[0]) ? "/" : "";
  bool foundAny = false;
  std::size_t start = 0;
  while (true) {
    start = std::find_if_not(name.begin() + start, name.end(), isSeparator) - name.begin();
    if (start == name.size())
      return {folder};
    const std::size_t end =
        std::find_if(name.begin() + start, name.end(), isSeparator) - name.begin();
    bool ambiguous = false;
    int error = 0;
    const std::optional<std::string> spelling =
        findPart(files, folder, name.substr(start, end - start), ambiguous, error);
    if (ambiguous || error != 0)
      return {std::string(name), ambiguous, error};
    if (!spelling)
      break;
    folder = inFolder(folder, *spelling);
    foundAny = true;
    start = end;
  }
  if (!foundAny)
    return {std::string(name)};
  // The rest is not there yet: it keeps its spelling, its parts separated as on the host.
  std::string rest(name.substr(start));
  std::ranges::replace(rest, '\\', '/');
  return {inFolder(folder, rest)};
}

}  // namespace platform
