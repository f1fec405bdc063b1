#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_list.h"
#include "rewrite/rewrite_section_map.h"

namespace ormiva {

/// True for the operations that write a line of their own when no line of their section took
/// them: AddKey, InsertKey, InsertKeyExact, AddNumberedKey, AppendListValue, PrependListValue.
bool isAddingOperation(EditOperation operation);

/// The AddNumberedKey commands of one section and key (letter case ignored in both): the highest
/// key number that a new line of theirs has to go past.
struct NumberedKeyFamily {
  std::string key;            ///< upper case, as the commands name it
  std::string highestNumber;  ///< decimal digits without leading zeros, of any length; "" for 0
};

/// The commands that name one section, in list order (the last CMD line first).
struct SectionCommands {
  std::vector<CommandEntry*> entries;
  bool revivesHeader = false;  ///< some entry uncomments or adds here, so ";[s]" is revived
  std::vector<NumberedKeyFamily*> families;  ///< the numbered-key families of the section
};

/// The commands of a CMD file grouped by the upper-cased section they name, each group in list
/// order, so a line is matched only against the commands of its own section.
class CommandIndex {
 public:
  /// Indexes `commands`, which must outlive the index and keep its entries where they are.
  explicit CommandIndex(CommandList& commands);

  /// The commands naming the upper-case `section`; null when none does.
  const SectionCommands* find(std::string_view section) const;

  /// The family of an AddNumberedKey entry.
  NumberedKeyFamily& family(const CommandEntry& entry);

  /// Where `entry` stands in the group of its section.
  std::size_t positionInSection(const CommandEntry& entry) const;

 private:
  std::size_t indexOf(const CommandEntry& entry) const;

  const CommandList& commands_;
  SectionMap<SectionCommands> sections_;
  std::vector<std::size_t> positions_;        ///< per entry: its place in its section's group
  std::vector<std::size_t> families_;         ///< per entry: its family, for AddNumberedKey
  std::deque<NumberedKeyFamily> familyList_;  ///< a deque, so the sections' pointers stay valid
};

}  // namespace ormiva
