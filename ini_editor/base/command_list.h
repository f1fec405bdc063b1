#pragma once
#include <cstdint>
#include <vector>

#include "base/short_text.h"

namespace ormiva {

/// What a CMD line asks the rewrite pass to do; the numbers are the stored values.
enum class EditOperation : std::uint8_t {
  DeleteSection = 0,
  DeleteKey = 1,
  DeleteKeyIfValue = 2,
  DeleteNumberedKeyIfValue = 3,
  DeleteNumberedKeys = 4,
  DeleteKeyIfValueExact = 5,
  CommentSection = 6,
  CommentKey = 7,
  CommentKeyIfValue = 8,
  UncommentSection = 9,
  UncommentKey = 10,
  UncommentKeyIfValue = 11,
  AppendListValue = 12,
  PrependListValue = 13,
  RemoveListValue = 14,
  SetEnvironment = 15,
  AddNumberedKey = 16,
  AddKey = 17,
  InsertKey = 18,
  InsertKeyExact = 19,
};

/// One accepted CMD line other than a replacement.
struct CommandEntry {
  EditOperation operation = EditOperation::DeleteSection;
  bool done = false;            ///< set by the rewrite pass once the operation has been carried out
  bool replaceExisting = true;  ///< false when the line began with "?" (adding operations only)
  ShortText section;            ///< as split: brackets included, not trimmed, case as written
  ShortText key;                ///< as split, not trimmed
  ShortText value;              ///< as split
};

/// The edit operations of one CMD file. `entries` holds them in CMD-file order, so the list's
/// head, the newest entry that every search starts from, is `entries.back()`.
struct CommandList {
  std::vector<CommandEntry> entries;
  /// True when the CMD file gave no edit operation.
  bool empty() const { return entries.empty(); }
};

/// One accepted "r" or "R" line.
struct ReplaceEntry {
  ShortText section;           ///< right-trimmed, upper case; "[]" stands for every section
  ShortText searchText;        ///< right-trimmed; upper case for "r", as written for "R"
  ShortText replacement;       ///< as split
  bool caseSensitive = false;  ///< true for "R"
};

/// The replacements of one CMD file, in CMD-file order: the head is `entries.back()`.
struct ReplaceList {
  std::vector<ReplaceEntry> entries;
  /// True when the CMD file gave no replacement.
  bool empty() const { return entries.empty(); }
};

}  // namespace ormiva
