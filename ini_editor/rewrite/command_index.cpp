/*
 * Builds, in one pass over the command list, a table from upper-cased section name to that
 * section's commands, plus two arrays that give each entry's place in its group and its
 * numbered-key family. Later lookups by entry turn the entry's address back into a list index, so
 * they work only for entries of the indexed list itself, not for copies.
 */
#include "rewrite/command_index.h"

#include <string>

#include "base/text_functions.h"

namespace ormiva {
namespace {

/// Uncommenting or adding anything in a commented-out section revives its header.
bool revivesHeader(EditOperation operation) {
  switch (operation) {
    case EditOperation::UncommentSection:
    case EditOperation::UncommentKey:
    case EditOperation::UncommentKeyIfValue:
      return true;
    default:
      return isAddingOperation(operation);
  }
}

}  // namespace

bool isAddingOperation(EditOperation operation) {
  switch (operation) {
    case EditOperation::AddKey:
    case EditOperation::InsertKey:
    case EditOperation::InsertKeyExact:
    case EditOperation::AddNumberedKey:
    case EditOperation::AppendListValue:
    case EditOperation::PrependListValue:
      return true;
    default:
      return false;
  }
}

CommandIndex::CommandIndex(CommandList& commands)
    : commands_(commands), positions_(commands.entries.size()), families_(commands.entries.size()) {
  SectionMap<std::size_t> familyIds;
  std::string familyName;
  // Runs from the last entry down to 0, and not at all for an empty list. If entries 0 and 2 name
  // the same section and entry 1 another, entry 2 gets position 0 and entry 0 gets position 1.
  for (std::size_t i = commands.entries.size(); i-- > 0;) {
    CommandEntry& entry = commands.entries[i];
    const std::string section = upperCase(entry.section.view());
    SectionCommands& group = sections_[section];
    positions_[i] = group.entries.size();
    group.entries.push_back(&entry);
    group.revivesHeader = group.revivesHeader || revivesHeader(entry.operation);
    if (entry.operation == EditOperation::AddNumberedKey) {
      // Section and key both ignore letter case: "![s]Group" and "![S]GROUP" count up together.
      const std::string key = upperCase(entry.key.view());
      familyName = section;
      // The NUL keeps the two parts apart: section "[S]A" with key "B" and section "[S]" with key
      // "AB" would otherwise both give "[S]AB".
      familyName += '\0';
      familyName += key;
      // The offered id is the index the next new family will get; for a known name it is ignored,
      // so repeated commands share one family and their section lists it once.
      auto [found, added] = familyIds.try_emplace(familyName, familyList_.size());
      if (added) {
        familyList_.push_back({key, {}});
        group.families.push_back(&familyList_.back());
      }
      families_[i] = found->second;
    }
  }
}

const SectionCommands* CommandIndex::find(std::string_view section) const {
  auto found = sections_.find(section);
  return found == sections_.end() ? nullptr : &found->second;
}

// Meant for AddNumberedKey entries only, since the others keep the initial index 0, which says
// nothing about them.
NumberedKeyFamily& CommandIndex::family(const CommandEntry& entry) {
  return familyList_[families_[indexOf(entry)]];
}

std::size_t CommandIndex::positionInSection(const CommandEntry& entry) const {
  return positions_[indexOf(entry)];
}

std::size_t CommandIndex::indexOf(const CommandEntry& entry) const {
  return static_cast<std::size_t>(&entry - commands_.entries.data());
}

}  // namespace ormiva
