/*
 * Turns a file name written the DOS way into a path on the host. The drive list is parsed once
 * into a table of 26 folders; a name then has its drive prefix replaced from that table, and the
 * result is matched against the file system part by part, with letter case ignored where the exact
 * name is not there. No state is kept between calls, and the disk is reached through the
 * FileSystem passed in.
 */
#include "dos_names.h"

#include <algorithm>
#include <vector>

#include "ascii_text.h"

namespace tavlin {

namespace {

bool isSlash(char c) {
  return c == '/' || c == '\\';
}

// The result is a view into `text`, so it must not outlive it. Text of blanks alone gives an empty
// view.
std::string_view withoutBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos
             ? std::string_view()
             : text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

/// 0 for "A" or "a" up to 25 for "Z" or "z"; nothing for any other text.
std::optional<std::size_t> letterIndex(std::string_view letter) {
  if (letter.size() != 1) {
    return std::nullopt;
  }
  // Clearing bit 0x20 makes "c" (0x63) into "C" (0x43). "7" becomes 0x17 and "[" stays 0x5B, both
  // outside A to Z, so the range check still rejects them.
  const char upper = static_cast<char>(letter[0] & ~0x20);
  if (upper < 'A' || upper > 'Z') {
    return std::nullopt;
  }
  return static_cast<std::size_t>(upper - 'A');
}

/// `name` through the drive folders; `name` itself when its letter is not mapped.
std::string mapDriveLetter(const DriveFolders& drives, std::string_view name) {
  const std::optional<std::size_t> index =
      name.size() >= 2 && name[1] == ':' ? letterIndex(name.substr(0, 1)) : std::nullopt;
  if (!index || drives[*index].empty()) {
    return std::string(name);
  }
  std::string path = drives[*index];
  // Separators after the colon are skipped, so "C:\X" and "C:X" mean the same. For "C:\" the
  // search finds nothing and `min` turns that into an empty rest.
  const std::string_view rest =
      name.substr(std::min(name.find_first_not_of("\\/", 2), name.size()));
  if (!rest.empty()) {
    if (!isSlash(path.back())) {
      path += '/';
    }
    // Backslashes are changed from here on, leaving those in the mapped folder as they were given.
    const std::size_t restAt = path.size();
    path += rest;
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(restAt), path.end(), '\\', '/');
  }
  return path;
}

std::string joined(const std::string& folder, std::string_view part) {
  return folder.empty() || folder.back() == '/' ? folder + std::string(part)
                                                : folder + "/" + std::string(part);
}

/// What a look-up of one part in its folder gave.
enum class PartFound { Spelled, Missing, Ambiguous };

/// Looks `part` up in `folder` ("" for the current one); `spelling` gets the entry found.
PartFound findPart(FileSystem& files, const std::string& folder, std::string_view part,
                   std::string& spelling) {
  // Set first, so a part without a match keeps its own spelling.
  spelling = part;
  if (part == "." || part == ".." || files.exists(joined(folder, part))) {
    return PartFound::Spelled;
  }
  const std::optional<std::vector<std::string>> entries =
      files.listFolder(folder.empty() ? "." : folder);
  // A folder that cannot be listed counts as one without a match.
  if (!entries) {
    return PartFound::Missing;
  }
  std::size_t matches = 0;
  for (const std::string& entry : *entries) {
    if (equalsIgnoreCase(entry, part)) {
      ++matches;
      spelling = entry;
    }
    if (entry == part) {
      return PartFound::Spelled;
    }
  }
  if (matches > 1) {
    return PartFound::Ambiguous;
  }
  return matches == 1 ? PartFound::Spelled : PartFound::Missing;
}

}  // namespace

DriveList readDriveList(std::string_view text) {
  DriveList list;
  std::size_t start = 0;
  // `<=` lets the empty piece after a final ";" through, where it is skipped; `start` then becomes
  // size + 1 and ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view entry = withoutBlanks(text.substr(start, end - start));
    start = end + 1;
    if (entry.empty()) {
      continue;
    }
    const std::size_t equals = entry.find('=');
    const std::optional<std::size_t> index =
        equals == std::string_view::npos ? std::nullopt
                                         : letterIndex(withoutBlanks(entry.substr(0, equals)));
    const std::string_view folder =
        index ? withoutBlanks(entry.substr(equals + 1)) : std::string_view();
    // Without a valid letter `folder` is empty, so `*index` is read only when there is one.
    if (folder.empty() || !list.folders[*index].empty()) {
      list.wrongEntry = std::string(entry);
      return list;
    }
    list.folders[*index] = std::string(folder);
  }
  return list;
}

std::optional<std::string> hostPath(FileSystem& files, const DriveFolders& drives,
                                    std::string_view name) {
  return findIgnoringCase(files, mapDriveLetter(drives, name));
}

std::optional<std::string> findIgnoringCase(FileSystem& files, std::string_view path) {
  if (path.empty() || files.exists(std::string(path))) {
    return std::string(path);
  }
  // An empty folder stands for the current one; a leading "\" starts at the root just as "/" does.
  std::string folder = isSlash(path[0]) ? "/" : "";
  std::size_t at = 0;
  bool anyFound = false;
  while ((at = std::min(path.find_first_not_of("\\/", at), path.size())) < path.size()) {
    const std::size_t end = std::min(path.find_first_of("\\/", at), path.size());
    std::string spelling;
    const PartFound found = findPart(files, folder, path.substr(at, end - at), spelling);
    if (found == PartFound::Ambiguous) {
      return std::nullopt;
    }
    if (found == PartFound::Missing) {
      // With no part matched the path goes back unchanged, backslashes included, so "D:\MAIN.GRP"
      // stays one name.
      if (!anyFound) {
        return std::string(path);
      }
      std::string rest(path.substr(at));
      std::replace(rest.begin(), rest.end(), '\\', '/');
      return joined(folder, rest);
    }
    folder = joined(folder, spelling);
    anyFound = true;
    at = end;
  }
  return folder;
}

}  // namespace tavlin
