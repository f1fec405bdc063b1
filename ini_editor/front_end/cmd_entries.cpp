/*
 * Turns one command, given as kind, section, key and value, into an entry for the list of edits or
 * the list of replaces. addCommand first asks whether the kind has a requirement: if so, a missing
 * key or value drops the command with a message, and otherwise the kind's fixed operation is used.
 * Kinds without one get their operation from which of key and value are filled in. rejection gives
 * the same verdict as text, without printing or storing, because both rely on the same reason
 * check. The two replace kinds must go to addReplace; addCommand ends the run on them.
 */
#include "front_end/cmd_entries.h"

#include <string>

#include "base/console.h"
#include "base/program_exit.h"
#include "base/text_functions.h"

namespace ormiva {
namespace {

/// What a kind that needs a key (and maybe a value) stores, and how its rejection reads.
struct Requirement {
  // Fixed for the kind: key and value decide whether the command is kept, not which operation it
  // becomes.
  EditOperation operation;
  const char* mnemonic;
  const char* valueReason;  ///< null when the value may be empty
  // When true, the rejection is printed even if the silent option is set.
  bool shownWhenSilent;
};

/// The requirement of `kind`, or null for the kinds that are never rejected.
const Requirement* requirementOf(CommandKind kind) {
  // Static, so the pointers handed out below stay valid after the return.
  static constexpr const char* kNoValueToAdd = "No value to add....";
  static constexpr const char* kNoValueToRemove = "No value to remove....";
  static constexpr Requirement kAdd{EditOperation::AddKey, "ADD", nullptr, false};
  static constexpr Requirement kAddNumbered{EditOperation::AddNumberedKey, "ADN", nullptr, false};
  static constexpr Requirement kInsert{EditOperation::InsertKey, "ADS", kNoValueToAdd, false};
  static constexpr Requirement kInsertExact{EditOperation::InsertKeyExact, "ADU", kNoValueToAdd,
                                            true};
  static constexpr Requirement kDeleteExact{EditOperation::DeleteKeyIfValueExact, "DEU",
                                            kNoValueToAdd, true};
  static constexpr Requirement kPrepend{EditOperation::PrependListValue, "MKF", kNoValueToAdd,
                                        true};
  static constexpr Requirement kAppend{EditOperation::AppendListValue, "MKY", kNoValueToAdd, true};
  static constexpr Requirement kRemove{EditOperation::RemoveListValue, "SKY", kNoValueToRemove,
                                       true};
  static constexpr Requirement kSetEnvironment{EditOperation::SetEnvironment, "SETE",
                                               kNoValueToRemove, true};
  switch (kind) {
    case CommandKind::Add:
      return &kAdd;
    case CommandKind::AddNumbered:
      return &kAddNumbered;
    case CommandKind::Insert:
      return &kInsert;
    case CommandKind::InsertExact:
      return &kInsertExact;
    case CommandKind::DeleteExact:
      return &kDeleteExact;
    case CommandKind::Prepend:
      return &kPrepend;
    case CommandKind::Append:
      return &kAppend;
    case CommandKind::RemoveFromList:
      return &kRemove;
    case CommandKind::SetEnvironment:
      return &kSetEnvironment;
    // Null means only that there is nothing to reject. The None and replace kinds end up here too,
    // so addCommand has to sort them out before it asks.
    default:
      return nullptr;
  }
}

/// The operation of a kind that is never rejected: whole section, key, or key with this value.
EditOperation unrejectedOperation(CommandKind kind, const ShortText& key, const ShortText& value) {
  // 0 is no key, 1 a key alone, 2 a key with a value. An empty key gives 0 even when a value is
  // present, so the command then covers the whole section.
  const int form = key.empty() ? 0 : value.empty() ? 1 : 2;
  switch (kind) {
    case CommandKind::Delete:
      return form == 0   ? EditOperation::DeleteSection
             : form == 1 ? EditOperation::DeleteKey
                         : EditOperation::DeleteKeyIfValue;
    case CommandKind::DeleteNumbered:
      // The key may be empty here: the value alone decides.
      return value.empty() ? EditOperation::DeleteNumberedKeys
                           : EditOperation::DeleteNumberedKeyIfValue;
    case CommandKind::Comment:
      return form == 0   ? EditOperation::CommentSection
             : form == 1 ? EditOperation::CommentKey
                         : EditOperation::CommentKeyIfValue;
    case CommandKind::Uncomment:
    default:
      return form == 0   ? EditOperation::UncommentSection
             : form == 1 ? EditOperation::UncommentKey
                         : EditOperation::UncommentKeyIfValue;
  }
}

/// Why a line of `requirement` with that key and value is ignored; null when it is not.
const char* rejectionReason(const Requirement& requirement, const ShortText& key,
                            const ShortText& value) {
  // The key is checked first, so a command lacking both key and value is reported for its key.
  if (key.empty())
    return "No key-name to add....";
  return requirement.valueReason && value.empty() ? requirement.valueReason : nullptr;
}

// The operations for which the caller's replaceExisting is stored; for others the entry keeps its
// default.
bool recordsReplaceExisting(EditOperation operation) {
  return operation == EditOperation::AddNumberedKey || operation == EditOperation::AddKey ||
         operation == EditOperation::InsertKey || operation == EditOperation::InsertKeyExact;
}

}  // namespace

void addCommand(Runtime& runtime, CommandKind kind, bool replaceExisting, const ShortText& section,
                const ShortText& key, const ShortText& value, CommandList& commands) {
  // None and the replace kinds are mistakes of the calling code, not of the CMD file, so they end
  // the run with their own exit codes, 3 and 2, instead of being ignored.
  if (kind == CommandKind::None) {
    runtime.console.printLine("Internal error 3");
    platform::endProgram(3);
  }
  if (kind == CommandKind::Replace || kind == CommandKind::ReplaceCaseSensitive) {
    runtime.console.printLine("Internal error 2");
    platform::endProgram(2);
  }
  CommandEntry entry;
  if (const Requirement* requirement = requirementOf(kind)) {
    // Decided before anything is stored, so a rejected command leaves the list untouched and the
    // run goes on.
    if (const char* reason = rejectionReason(*requirement, key, value)) {
      // With silent set, an ADD without a key vanishes without a word, while an ADU without one
      // still prints both lines.
      if (requirement->shownWhenSilent || !runtime.options.silent) {
        runtime.console.printLine(std::string("Ignoring CMD ") + requirement->mnemonic +
                                  ", Section :" + section.str());
        runtime.console.printLine(reason);
      }
      return;
    }
    entry.operation = requirement->operation;
  } else {
    entry.operation = unrejectedOperation(kind, key, value);
  }
  if (recordsReplaceExisting(entry.operation))
    entry.replaceExisting = replaceExisting;
  // Section, key and value are stored as passed, without the trimming and upper-casing that
  // addReplace does.
  entry.section = section;
  entry.key = key;
  entry.value = value;
  // The newest entry is the head, which is the back of the vector.
  commands.entries.push_back(std::move(entry));
}

// Ignores the silent option and leaves out the section. An Add with an empty key gives "Ignoring
// CMD ADD, No key-name to add....", and an acceptable command gives an empty string.
std::string rejection(CommandKind kind, const ShortText& key, const ShortText& value) {
  const Requirement* requirement = requirementOf(kind);
  const char* reason = requirement ? rejectionReason(*requirement, key, value) : nullptr;
  return reason ? std::string("Ignoring CMD ") + requirement->mnemonic + ", " + reason : "";
}

void addReplace(CommandKind kind, const ShortText& section, const ShortText& key,
                const ShortText& value, ReplaceList& replaces) {
  ReplaceEntry entry;
  // Any kind other than ReplaceCaseSensitive counts as case-insensitive; the kind is not checked
  // here.
  entry.caseSensitive = kind == CommandKind::ReplaceCaseSensitive;
  // The section is folded in both modes: "boot  " is stored as "BOOT".
  entry.section = upperCase(trimRight(section.view()));
  const std::string_view searchText = trimRight(key.view());
  // Trailing blanks go in both modes, but letter case is folded only for the insensitive one:
  // "Shell " becomes "SHELL", or "Shell" when case matters.
  entry.searchText = entry.caseSensitive ? ShortText(searchText) : ShortText(upperCase(searchText));
  // The replacement keeps its case and trailing blanks, since it is text to write, not to match.
  entry.replacement = value;
  replaces.entries.push_back(std::move(entry));
}

}  // namespace ormiva
