#include "gri_reader.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <new>
#include <string>

#include "exit_codes.h"
#include "gri_lines.h"
#include "group_format.h"
#include "hot_key.h"
#include "platform/ascii_text.h"

namespace tavlin {

using platform::equalsIgnoringCase;

namespace {

/// Warnings held until the first "[Group Info]" line may take this much before they are shown
/// anyway, so memory stays bounded whatever the file holds.
constexpr std::size_t kHeldWarningBytes = 256 * 1024;

/// A key line split at its first "=".
struct KeyLine {
  std::string_view key;    ///< text before the "=", as written
  std::string_view value;  ///< text after it, as written
};

/// Key before the first "=", value after it, both as written; no "=" makes it all key.
KeyLine splitKeyLine(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return {line, {}};
  }
  return {line.substr(0, equals), line.substr(equals + 1)};
}

/// The section line without its first and its last character, whatever that is.
std::string_view sectionName(std::string_view line) {
  return line.size() < 2 ? std::string_view{} : line.substr(1, line.size() - 2);
}

std::int16_t signedNumber(std::string_view value) {
  return static_cast<std::int16_t>(griNumber(value));
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

/// `value` without its leading white space.
std::string_view withoutWhite(std::string_view value) {
  value.remove_prefix(
      static_cast<std::size_t>(std::ranges::find_if_not(value, isWhite) - value.begin()));
  return value;
}

/// `value` without the white space and the sign that a number may begin with.
std::string_view unsignedPart(std::string_view value) {
  value = withoutWhite(value);
  if (value.starts_with('-') || value.starts_with('+')) {
    value.remove_prefix(1);
  }
  return value;
}

/// True when griNumber finds digits in `value`, so that it says a number.
bool holdsNumber(std::string_view value) {
  const std::string_view digits = unsignedPart(value);
  return !digits.empty() && isDigit(digits.front());
}

/// True when `value` is a number and nothing else.
bool isWholeNumber(std::string_view value) {
  return holdsNumber(value) && std::ranges::all_of(unsignedPart(value), isDigit);
}

/// Stores a text value; a shortage of memory ends the run.
template <typename Field>
void assignText(Field& field, std::string_view value, std::ostream& console) {
  try {
    field = std::string(value);
  } catch (const std::bad_alloc&) {
    console << "Out of memory\n";
    endProgram(kExitOutOfMemory);
  }
}

/// `parts` one after the other.
std::string concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    text += part;
  }
  return text;
}

class GriReader {
 public:
  GriReader(const GriOptions& options, std::ostream& console)
      : options_(options), console_(console) {
    group_.items.reserve(kMaxItems);
  }

  /// Takes one piece of a line as a line of its own.
  void readPiece(const GriPiece& piece) {
    line_ = piece.line;
    const std::string_view line = piece.text;
    if (line.empty() || line.front() == ';') {
      return;
    }
    if (piece.cut) {
      refuseInStrict("Line longer than " + std::to_string(kMaxTextLength) + " characters");
    }
    if (line.front() == '[') {
      if (equalsIgnoringCase(line, "[Group Info]")) {
        headerMode_ = true;
        if (!group_.hasGroupSection) {
          group_.hasGroupSection = true;
          // The file is a GRI file after all: what was held is due now.
          showHeld();
          if (heldError_) {
            endWith(*heldError_);
          }
        }
      } else {
        if (!line.ends_with(']')) {
          refuseInStrict("Section line without closing ]");
        }
        headerMode_ = false;
        startItem(sectionName(line));
      }
      return;
    }
    const KeyLine keyLine = splitKeyLine(line);
    if (line.find('=') == std::string_view::npos) {
      refuseInStrict("Key line without =");
    }
    if (headerMode_) {
      applyHeaderKey(keyLine);
    } else if (current_ == nullptr) {
      // Nothing to apply the key to yet.
      warn(concat({"Key <", keyLine.key, "> found before any section"}));
    } else {
      applyItemKey(keyLine);
    }
  }

  /// Ends the run with the error line for a line that `lines` could not give.
  [[noreturn]] void refuseText(const GriLines& lines) {
    if (heldError_) {
      endWith(*heldError_);  // an earlier line
    }
    const std::string page = " not in code page " + std::to_string(lines.codePage());
    const std::string what = lines.stop() == GriStop::NotUtf8 ? "Not UTF-8 text"
                             : lines.badCharacter().empty()
                                 ? "Text" + page
                                 : "Character " + lines.badCharacter() + page;
    endWith(griErrorLine(options_.name, lines.stopLine(), what,
                         lines.stopLineIsSection() ? std::string_view{} : itemSection()));
  }

  GroupInfo take() { return std::move(group_); }

 private:
  /// Name of the item section the reader is in; empty in the header or before any section.
  std::string_view itemSection() const {
    return headerMode_ || current_ == nullptr ? std::string_view{} : std::string_view(section_);
  }

  /// Shows the held warnings, then the error line `error`, and ends the run.
  [[noreturn]] void endWith(std::string_view error) {
    showHeld();
    console_ << error << "\n";
    endProgram(kExitBadText);
  }

  /// Ends the run with the error line of `line`. Before the first "[Group Info]" line the first
  /// error is held instead: a file without one is refused as no GRI file rather than for a line.
  void refuse(std::size_t line, std::string_view what, std::string_view section) {
    std::string error = griErrorLine(options_.name, line, what, section);
    if (group_.hasGroupSection) {
      endWith(error);
    }
    if (!heldError_) {
      heldError_ = std::move(error);
    }
  }

  /// A warning, or under --strict the error that ends the run. Before the first "[Group Info]"
  /// line warnings are held, so that a file that is no GRI file (WIN.INI, say) draws none.
  void warn(std::string_view text) {
    if (options_.strict) {
      refuse(line_, text, itemSection());
      return;
    }
    held_.append(text).append("\n");
    if (group_.hasGroupSection || held_.size() > kHeldWarningBytes) {
      showHeld();
    }
  }

  /// Shows the warnings held so far.
  void showHeld() {
    console_ << held_;
    held_.clear();
  }

  /// A mistake that the plain reading passes over silently, and --strict does not.
  void refuseInStrict(std::string_view what) {
    if (options_.strict) {
      refuse(line_, what, itemSection());
    }
  }

  /// Under --strict, a value that `valid` does not accept ends the run.
  void checkValue(const KeyLine& line, bool valid) {
    if (!valid) {
      refuseInStrict(concat({"Invalid value <", line.value, "> for key <", line.key, ">"}));
    }
  }

  std::int16_t numberOf(const KeyLine& line) {
    checkValue(line, isWholeNumber(line.value));
    return signedNumber(line.value);
  }

  void startItem(std::string_view name) {
    try {
      if (group_.items.size() < kMaxItems) {
        current_ = &group_.items.emplace_back();
      } else {
        // Such a group is refused anyway; reading it into one spare item keeps memory bounded
        // while its lines are still checked and warned about.
        group_.tooManyItems = true;
        overflowItem_ = GroupItem{};
        current_ = &overflowItem_;
      }
      if (commandSections()) {
        current_->command.emplace(name);
      } else {
        current_->title.emplace(name);
      }
      section_ = name;
    } catch (const std::bad_alloc&) {
      console_ << "Not enough memory";
      endProgram(kExitOutOfMemory);
    }
  }

  bool commandSections() const { return options_.commandSections; }

  void applyHeaderKey(const KeyLine& line) {
    const std::string_view key = line.key;
    if (equalsIgnoringCase(key, "Display")) {
      if (const auto number = showCommandNumber(line.value)) {
        group_.showCommand = *number;
      } else {
        warn(concat({"Invalid Display=<", line.value, "> in header"}));
      }
    } else if (equalsIgnoringCase(key, "UpperLeftX")) {
      group_.normalLeft = numberOf(line);
    } else if (equalsIgnoringCase(key, "UpperLeftY")) {
      group_.normalTop = numberOf(line);
    } else if (equalsIgnoringCase(key, "LowerRightX")) {
      group_.normalRight = numberOf(line);
    } else if (equalsIgnoringCase(key, "LowerRightY")) {
      group_.normalBottom = numberOf(line);
    } else if (equalsIgnoringCase(key, "PosX")) {
      group_.minimizedX = numberOf(line);
    } else if (equalsIgnoringCase(key, "PosY")) {
      group_.minimizedY = numberOf(line);
    } else if (equalsIgnoringCase(key, "PRGName")) {
      assignText(group_.title, line.value, console_);
    } else {
      warn(concat({"Invalid key found in header <", key, ">"}));
    }
  }

  void applyItemKey(const KeyLine& line) {
    GroupItem& item = *current_;
    const std::string_view key = line.key;
    if (equalsIgnoringCase(key, "IconFile")) {
      assignText(item.iconFile, line.value, console_);
    } else if (equalsIgnoringCase(key, "Command")) {
      if (commandSections()) {
        warn("Key <Command> found, but /s command in commandline");
      }
      assignText(item.command, line.value, console_);
    } else if (equalsIgnoringCase(key, "IconTitle")) {
      if (!commandSections()) {
        warn("Key <IconTitle found>, but no /s command in commandline");
      }
      assignText(item.title, line.value, console_);
    } else if (equalsIgnoringCase(key, "IconPosX")) {
      item.iconX = numberOf(line);
    } else if (equalsIgnoringCase(key, "IconPosY")) {
      item.iconY = numberOf(line);
    } else if (equalsIgnoringCase(key, "IconNr")) {
      item.iconIndex = numberOf(line);
    } else if (equalsIgnoringCase(key, "Minimized")) {
      checkValue(line, line.value == "0" || line.value == "1");
      item.runMinimized = line.value == "1";
    } else if (equalsIgnoringCase(key, "ShortCut")) {
      item.hotKey = hotKeyOf(line);
    } else if (equalsIgnoringCase(key, "Path")) {
      assignText(item.workingDir, line.value, console_);
    } else {
      warn(concat({"Invalid key found in Icon <", key, ">"}));
    }
  }

  /// A number as the decompiler writes it, or a readable hot key; any other text is read as a
  /// number, which gives 0 when it holds no digits.
  std::uint16_t hotKeyOf(const KeyLine& line) {
    if (holdsNumber(line.value)) {
      checkValue(line, isWholeNumber(line.value));
      return griNumber(line.value);
    }
    const std::optional<std::uint16_t> code = hotKeyCode(line.value);
    checkValue(line, code.has_value());
    return code.value_or(griNumber(line.value));
  }

  const GriOptions& options_;
  std::ostream& console_;
  std::size_t line_ = 0;  ///< number of the line being read
  GroupInfo group_;
  GroupItem overflowItem_;
  GroupItem* current_ = nullptr;
  std::string section_;  ///< name of the current item section, as error lines give it
  bool headerMode_ = false;
  std::string held_;                      ///< warnings not shown yet
  std::optional<std::string> heldError_;  ///< the first error line met, not shown yet
};

}  // namespace

std::optional<std::uint16_t> showCommandNumber(std::string_view name) {
  const auto found = std::ranges::find_if(kShowCommandNames, [name](std::string_view known) {
    return equalsIgnoringCase(name, known);
  });
  if (found == kShowCommandNames.end()) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(found - kShowCommandNames.begin());
}

std::uint16_t griNumber(std::string_view value) {
  const bool negative = withoutWhite(value).starts_with('-');
  value = unsignedPart(value);
  std::string_view digits = value.substr(
      0, static_cast<std::size_t>(std::ranges::find_if_not(value, isDigit) - value.begin()));
  // 10^16 is a multiple of 65536, so only the last 16 digits count, and they fit 64 bits.
  if (digits.size() > 16) {
    digits.remove_prefix(digits.size() - 16);
  }
  std::uint64_t number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);  // no digits: 0
  const auto low = static_cast<std::uint16_t>(number);
  return negative ? static_cast<std::uint16_t>(0u - low) : low;
}

std::string griErrorLine(std::string_view name, std::size_t line, std::string_view what,
                         std::string_view section) {
  std::string text = "GRI-File <";
  text.append(name).append("> line ").append(std::to_string(line)).append(": ").append(what);
  if (!section.empty()) {
    text.append(" in [").append(section).append("]");
  }
  return text;
}

GroupInfo readGroupInfo(std::istream& in, const GriOptions& options, std::ostream& console) {
  GriLines lines(*in.rdbuf(), options.codePage);
  GriReader reader(options, console);
  GriPiece piece;
  while (lines.next(piece)) {
    reader.readPiece(piece);
  }
  switch (lines.stop()) {
    case GriStop::None:
      break;
    case GriStop::NotText: {
      GroupInfo refused;
      refused.notText = true;
      return refused;
    }
    case GriStop::NotUtf8:
    case GriStop::NoCodePoint:
      reader.refuseText(lines);
  }
  GroupInfo group = reader.take();
  group.looksLikeUtf8 = lines.looksLikeUtf8();
  return group;
}

GroupInfo readGroupInfo(std::istream& in, bool commandSections, std::ostream& console) {
  GriOptions options;
  options.commandSections = commandSections;
  return readGroupInfo(in, options, console);
}

}  // namespace tavlin
