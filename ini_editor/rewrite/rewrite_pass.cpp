#include "rewrite/rewrite_pass.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/console.h"
#include "base/interpreter_environment.h"
#include "base/program_exit.h"
#include "base/text_functions.h"
#include "rewrite/command_index.h"
#include "rewrite/key_parts.h"
#include "rewrite/line_classes.h"
#include "rewrite/line_lists.h"
#include "rewrite/rewrite_replace.h"
#include "rewrite/untouched_lines.h"

namespace ormiva {
namespace {

/// Operations whose key test also accepts the stem of the line's key.
bool matchesByStem(EditOperation operation) {
  return operation == EditOperation::AddNumberedKey ||
         operation == EditOperation::DeleteNumberedKeys ||
         operation == EditOperation::DeleteNumberedKeyIfValue;
}

/// Operations after which the line is no key line of the new file: dropped or commented out.
bool dropsOrComments(EditOperation operation) {
  switch (operation) {
    case EditOperation::DeleteKey:
    case EditOperation::DeleteKeyIfValue:
    case EditOperation::DeleteKeyIfValueExact:
    case EditOperation::DeleteNumberedKeys:
    case EditOperation::DeleteNumberedKeyIfValue:
    case EditOperation::CommentKey:
    case EditOperation::CommentKeyIfValue:
      return true;
    default:
      return false;
  }
}

/// Operations that act on a whole section and are never matched to a key line.
bool isSectionOperation(EditOperation operation) {
  return operation == EditOperation::DeleteSection || operation == EditOperation::CommentSection ||
         operation == EditOperation::UncommentSection;
}

/// The value test of a key line for `entry`, by its operation.
bool valueMatches(const CommandEntry& entry, std::string_view value) {
  switch (entry.operation) {
    case EditOperation::InsertKeyExact:
    case EditOperation::DeleteKeyIfValueExact:
      return entry.value.view() == value;
    case EditOperation::InsertKey:
    case EditOperation::DeleteKeyIfValue:
    case EditOperation::CommentKeyIfValue:
    case EditOperation::UncommentKeyIfValue:
      return equalsIgnoringCase(entry.value.view(), value);
    case EditOperation::DeleteNumberedKeyIfValue:
      return equalsIgnoringCase(entry.value.view(), keyStemText(value));
    default:
      return true;
  }
}

/// One rewrite of an old INI file into a new one. Holds one line, the lists and their index.
class RewritePass {
 public:
  RewritePass(Runtime& runtime, LineReader* oldFile, LineWriter& newFile, CommandList& commands,
              const ReplaceList& replaces)
      : runtime_(runtime),
        oldFile_(oldFile),
        newFile_(newFile),
        commands_(commands),
        index_(commands),
        rules_(replaces),
        sectionCommands_(index_.find(currentSection_)) {
    rules_.enterSection(currentSection_);
  }

  void run() {
    if (oldFile_)
      copyOldFile();
    endOfFile();
  }

 private:
  void copyOldFile() {
    bool first = true;
    for (;;) {
      // Most lines belong to sections that nothing touches: those go in blocks, not one by one.
      if (!first && !sectionCommands_ && !rules_.actInSection())
        copyUntouchedLines();
      if (!oldFile_->readLine(line_))
        break;
      if (first) {
        // Unix files stay Unix files.
        newFile_.setLineEnd(oldFile_->firstLineEndedWithLoneLf() ? LineWriter::LineEnd::Lf
                                                                 : LineWriter::LineEnd::CrLf);
        first = false;
      }
      if (!rules_.apply(line_)) {
        runtimeError(runtime_.console, kLineTooLong,
                     "a replacement makes a line of <" + oldFile_->name() + "> longer than 1 MiB");
      }
      switch (classifyLine(line_)) {
        case LineClass::Blank:
          break;  // blank lines never reach the new file
        case LineClass::ShortComment:
          if (!deletingSection_)
            newFile_.writeLine(line_);
          break;
        case LineClass::LongComment:
          commentedKeyLine();
          break;
        case LineClass::CommentedHeader:
          commentedHeader();
          break;
        case LineClass::SectionHeader:
          sectionHeader();
          break;
        case LineClass::KeyLine:
          keyLine();
          break;
      }
    }
  }

  /// Copies the lines ahead that the line by line path would write unchanged, up to the next
  /// line that it has to look at itself (a header, say).
  void copyUntouchedLines() {
    for (;;) {
      const std::string_view ahead = oldFile_->bufferedBytes();
      const std::size_t length = untouchedLinesLength(ahead, newFile_.lineEnd());
      if (length == 0)
        return;
      newFile_.write(ahead.substr(0, length));
      oldFile_->skipBuffered(length);
    }
  }

  void enterSection() {
    rules_.enterSection(currentSection_);
    sectionCommands_ = index_.find(currentSection_);
    deletingSection_ = false;
    commentingSection_ = false;
  }

  /// The additions of the section that ends here. Those of a deleted or commented-out section are
  /// held back, so they get a header of their own at the end of the file instead of landing in
  /// the section in front or among commented lines.
  void endSection() {
    if (!deletingSection_ && !commentingSection_)
      writePendingAdditions(sectionCommands_, 0);
  }

  void sectionHeader() {
    if (!currentSection_.empty())
      endSection();
    headerSectionName(line_, currentSection_);
    enterSection();
    if (sectionCommands_) {
      for (const CommandEntry* entry : sectionCommands_->entries) {
        if (entry->operation == EditOperation::DeleteSection) {
          deletingSection_ = true;
          break;
        }
        if (entry->operation == EditOperation::CommentSection) {
          commentingSection_ = true;
          break;
        }
      }
    }
    if (deletingSection_)
      return;
    writeSeparatingBlankLine();
    if (commentingSection_)
      newFile_.write(";");
    newFile_.writeLine(line_);
  }

  void commentedHeader() {
    if (!nothingWritten_)
      newFile_.endLine();
    endSection();
    commentedHeaderSectionName(line_, currentSection_);
    nothingWritten_ = false;
    enterSection();
    if (sectionCommands_ && sectionCommands_->revivesHeader) {
      uncommentedHeader(line_, written_);
      newFile_.writeLine(written_);
    } else {
      newFile_.writeLine(line_);
    }
  }

  void commentedKeyLine() {
    if (deletingSection_)
      return;
    if (sectionCommands_) {
      const KeyValue line = splitCommentedKeyValue(line_);
      for (const CommandEntry* entry : sectionCommands_->entries) {
        const EditOperation operation = entry->operation;
        const bool found = operation == EditOperation::UncommentSection ||
                           (operation == EditOperation::UncommentKey &&
                            equalsIgnoringCase(entry->key.view(), line.key)) ||
                           (operation == EditOperation::UncommentKeyIfValue &&
                            equalsIgnoringCase(entry->key.view(), line.key) &&
                            equalsIgnoringCase(entry->value.view(), line.value));
        if (found) {
          uncommentedKeyLine(line_, written_);
          raiseFamilies(*sectionCommands_, splitKeyValue(written_).key);
          newFile_.writeLine(written_);
          return;
        }
      }
    }
    newFile_.writeLine(line_);
  }

  CommandEntry* findKeyCommand(const KeyValue& line) const {
    const std::string_view stem = keyStemText(line.key);
    for (CommandEntry* entry : sectionCommands_->entries) {
      if (isSectionOperation(entry->operation))
        continue;
      const bool keyMatches =
          equalsIgnoringCase(entry->key.view(), line.key) ||
          (matchesByStem(entry->operation) && equalsIgnoringCase(entry->key.view(), stem));
      if (keyMatches && valueMatches(*entry, line.value))
        return entry;
    }
    return nullptr;
  }

  void keyLine() {
    if (deletingSection_)
      return;
    if (commentingSection_) {
      newFile_.write(";");
      newFile_.writeLine(line_);
      return;
    }
    // Most sections have no commands: their lines are copied without being taken apart.
    if (!sectionCommands_) {
      newFile_.writeLine(line_);
      return;
    }
    const KeyValue line = splitKeyValue(line_);
    CommandEntry* entry = findKeyCommand(line);
    if (!entry || !dropsOrComments(entry->operation))
      raiseFamilies(*sectionCommands_, line.key);
    if (!entry) {
      newFile_.writeLine(line_);
      return;
    }
    switch (entry->operation) {
      case EditOperation::AddKey:
      case EditOperation::InsertKey:
      case EditOperation::InsertKeyExact:
        replaceValue(*entry, line);
        break;
      case EditOperation::AddNumberedKey:
        numberedKey(*entry, line);
        break;
      case EditOperation::DeleteKey:
      case EditOperation::DeleteKeyIfValue:
      case EditOperation::DeleteKeyIfValueExact:
      case EditOperation::DeleteNumberedKeys:
      case EditOperation::DeleteNumberedKeyIfValue:
        break;  // the line is dropped
      case EditOperation::CommentKey:
      case EditOperation::CommentKeyIfValue:
        newFile_.write(";");
        newFile_.writeLine(line_);
        break;
      case EditOperation::UncommentKey:
      case EditOperation::UncommentKeyIfValue:
        newFile_.writeLine(line_);  // it is no comment
        break;
      case EditOperation::AppendListValue:
        appendListValue(line_, line.value, entry->value.view(), written_);
        newFile_.writeLine(written_);
        entry->done = true;
        break;
      case EditOperation::PrependListValue:
        prependListValue(line_, line.value, entry->key.view(), entry->value.view(), written_);
        newFile_.writeLine(written_);
        entry->done = true;
        break;
      case EditOperation::RemoveListValue:
        removeListValue(line_, line.value, entry->key.view(), entry->value.view(), written_);
        newFile_.writeLine(written_);
        break;
      case EditOperation::SetEnvironment:
        newFile_.writeLine(line_);
        setEnvironment(*entry, line.value);
        entry->done = true;
        break;
      default:
        runtime_.console.printLine("Internal error 4");
        platform::endProgram(4);
    }
  }

  void replaceValue(CommandEntry& entry, const KeyValue& line) {
    const std::string_view newValue = entry.replaceExisting ? entry.value.view() : line.value;
    if (runtime_.options.verbose) {
      std::string message(entry.replaceExisting ? "Replacing <" : "Not Replacing <");
      message.append(line.key).append("=").append(line.value).append("> with <");
      message.append(entry.value.view()).append(">");
      runtime_.console.printLine(message);
    }
    rewrittenKeyLine(line.key, newValue, written_);
    newFile_.writeLine(written_);
    entry.done = true;
  }

  /// A line of a numbered key's family: satisfies the commands that want its value.
  void numberedKey(CommandEntry& entry, const KeyValue& line) {
    if (equalsIgnoringCase(entry.value.view(), line.value)) {
      entry.done = true;
    } else {
      const std::string_view stem = keyStemText(line.key);
      for (CommandEntry* other : sectionCommands_->entries) {
        if (other->operation == EditOperation::AddNumberedKey &&
            equalsIgnoringCase(other->key.view(), stem) &&
            equalsIgnoringCase(other->value.view(), line.value)) {
          other->done = true;
        }
      }
    }
    newFile_.writeLine(line_);
  }

  /// A key line `key` that the new file holds raises the number of every numbered-key family of
  /// `group` that it belongs to, whichever command took or wrote the line, so a new line never
  /// repeats it.
  static void raiseFamilies(const SectionCommands& group, std::string_view key) {
    for (NumberedKeyFamily* family : group.families) {
      const std::optional<std::string_view> number = familyNumber(family->key, key);
      if (number && numberLess(family->highestNumber, *number))
        family->highestNumber = *number;
    }
  }

  void setEnvironment(const CommandEntry& entry, std::string_view value) {
    if (!runtime_.shellVariables.setVariable(entry.value, ShortText(value)) &&
        !runtime_.options.silent) {
      runtime_.console.printLine("Environment NOT set !!!");
    }
  }

  /// The keys that the pending adding entries of `group` other than "!" are about to write raise
  /// the numbered-key families first, so a new numbered key goes past them whichever of the two
  /// is written first.
  void raiseFamiliesByFixedAdditions(const SectionCommands& group, std::size_t from) {
    if (group.families.empty())
      return;
    for (std::size_t i = from; i < group.entries.size(); ++i) {
      const CommandEntry& entry = *group.entries[i];
      if (entry.done || !isAddingOperation(entry.operation) ||
          entry.operation == EditOperation::AddNumberedKey) {
        continue;
      }
      additionLine(entry, {});
      raiseFamilies(group, splitKeyValue(written_).key);
    }
  }

  /// Makes `written_` the line that adding entry `entry` writes, its key followed by `number`.
  void additionLine(const CommandEntry& entry, std::string_view number) {
    written_.assign(entry.key.view()).append(number).append("=").append(entry.value.view());
  }

  /// Writes a line for every adding entry of `group` from position `from` on that is not done.
  void writePendingAdditions(const SectionCommands* group, std::size_t from) {
    if (!group)
      return;
    raiseFamiliesByFixedAdditions(*group, from);
    for (std::size_t i = from; i < group->entries.size(); ++i) {
      CommandEntry& entry = *group->entries[i];
      if (entry.done || !isAddingOperation(entry.operation))
        continue;
      if (entry.operation == EditOperation::AddNumberedKey) {
        NumberedKeyFamily& family = index_.family(entry);
        family.highestNumber = nextNumber(family.highestNumber);
        additionLine(entry, family.highestNumber);
        // The new key counts as a line of the file: "Group3" plus 2768 is also number 32768 of
        // "Group", and "Group" plus 32768 number 2768 of "Group3".
        raiseFamilies(*group, splitKeyValue(written_).key);
      } else {
        additionLine(entry, {});
      }
      newFile_.writeLine(written_);
      entry.done = true;
    }
  }

  void endOfFile() {
    endSection();
    // What is still pending opens new sections, in the order the list meets them.
    for (auto entry = commands_.entries.rbegin(); entry != commands_.entries.rend(); ++entry) {
      if (entry->done || !isAddingOperation(entry->operation))
        continue;
      currentSection_ = upperCase(entry->section.view());
      enterSection();
      writeSeparatingBlankLine();
      newFile_.writeLine(entry->section.view());
      writePendingAdditions(sectionCommands_, index_.positionInSection(*entry));
    }
  }

  /// The blank line in front of every section header but the first one written.
  void writeSeparatingBlankLine() {
    if (nothingWritten_)
      nothingWritten_ = false;
    else
      newFile_.endLine();
  }

  Runtime& runtime_;
  LineReader* oldFile_;
  LineWriter& newFile_;
  CommandList& commands_;
  CommandIndex index_;
  ReplaceRules rules_;
  std::string line_;
  std::string written_;
  std::string currentSection_;  ///< upper case; empty in front of the first header
  const SectionCommands* sectionCommands_;
  bool nothingWritten_ = true;
  bool deletingSection_ = false;
  bool commentingSection_ = false;
};

}  // namespace

void rewriteIni(Runtime& runtime, LineReader* oldFile, LineWriter& newFile, CommandList& commands,
                const ReplaceList& replaces) {
  RewritePass pass(runtime, oldFile, newFile, commands, replaces);
  pass.run();
}

}  // namespace ormiva
