#include "gri_reader.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <string>

#include "group_format.h"
#include "program_exit.h"

namespace tavlin {

namespace {

constexpr int kCtrlZ = 0x1A;

char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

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

class GriReader {
 public:
  GriReader(bool commandSections, std::ostream& console)
      : commandSections_(commandSections), console_(console) {
    group_.items.reserve(kMaxItems);
  }

  void readLine(std::string_view line) {
    if (line.empty() || line.front() == ';') {
      return;
    }
    if (line.front() == '[') {
      if (equalsIgnoreCase(line, "[Group Info]")) {
        headerMode_ = true;
      } else {
        headerMode_ = false;
        startItem(sectionName(line));
      }
      return;
    }
    const KeyLine keyLine = splitKeyLine(line);
    if (headerMode_) {
      applyHeaderKey(keyLine);
    } else if (current_ == nullptr) {
      // Nothing to apply the key to yet.
      console_ << "Key <" << keyLine.key << "> found before any section\n";
    } else {
      applyItemKey(keyLine);
    }
  }

  GroupInfo take() { return std::move(group_); }

 private:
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
      if (commandSections_) {
        current_->command.emplace(name);
      } else {
        current_->title.emplace(name);
      }
    } catch (const std::bad_alloc&) {
      console_ << "Not enough memory";
      endProgram(kExitOutOfMemory);
    }
  }

  void applyHeaderKey(const KeyLine& line) {
    const std::string_view key = line.key;
    if (equalsIgnoreCase(key, "Display")) {
      if (const auto number = showCommandNumber(line.value)) {
        group_.showCommand = *number;
      } else {
        console_ << "Invalid Display=<" << line.value << "> in header\n";
      }
    } else if (equalsIgnoreCase(key, "UpperLeftX")) {
      group_.normalLeft = signedNumber(line.value);
    } else if (equalsIgnoreCase(key, "UpperLeftY")) {
      group_.normalTop = signedNumber(line.value);
    } else if (equalsIgnoreCase(key, "LowerRightX")) {
      group_.normalRight = signedNumber(line.value);
    } else if (equalsIgnoreCase(key, "LowerRightY")) {
      group_.normalBottom = signedNumber(line.value);
    } else if (equalsIgnoreCase(key, "PosX")) {
      group_.minimizedX = signedNumber(line.value);
    } else if (equalsIgnoreCase(key, "PosY")) {
      group_.minimizedY = signedNumber(line.value);
    } else if (equalsIgnoreCase(key, "PRGName")) {
      assignText(group_.title, line.value, console_);
    } else {
      console_ << "Invalid key found in header <" << key << ">\n";
    }
  }

  void applyItemKey(const KeyLine& line) {
    GroupItem& item = *current_;
    const std::string_view key = line.key;
    if (equalsIgnoreCase(key, "IconFile")) {
      assignText(item.iconFile, line.value, console_);
    } else if (equalsIgnoreCase(key, "Command")) {
      if (commandSections_) {
        console_ << "Key <Command> found, but /s command in commandline\n";
      }
      assignText(item.command, line.value, console_);
    } else if (equalsIgnoreCase(key, "IconTitle")) {
      if (!commandSections_) {
        console_ << "Key <IconTitle found>, but no /s command in commandline\n";
      }
      assignText(item.title, line.value, console_);
    } else if (equalsIgnoreCase(key, "IconPosX")) {
      item.iconX = signedNumber(line.value);
    } else if (equalsIgnoreCase(key, "IconPosY")) {
      item.iconY = signedNumber(line.value);
    } else if (equalsIgnoreCase(key, "IconNr")) {
      item.iconIndex = signedNumber(line.value);
    } else if (equalsIgnoreCase(key, "Minimized")) {
      item.runMinimized = line.value == "1";
    } else if (equalsIgnoreCase(key, "ShortCut")) {
      item.hotKey = griNumber(line.value);
    } else if (equalsIgnoreCase(key, "Path")) {
      assignText(item.workingDir, line.value, console_);
    } else {
      console_ << "Invalid key found in Icon <" << key << ">\n";
    }
  }

  bool commandSections_;
  std::ostream& console_;
  GroupInfo group_;
  GroupItem overflowItem_;
  GroupItem* current_ = nullptr;
  bool headerMode_ = false;
};

}  // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, asciiUpper, asciiUpper);
}

std::optional<std::uint16_t> showCommandNumber(std::string_view name) {
  const auto found = std::ranges::find_if(
      kShowCommandNames, [name](std::string_view known) { return equalsIgnoreCase(name, known); });
  if (found == kShowCommandNames.end()) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(found - kShowCommandNames.begin());
}

bool GriPieces::next(std::string& piece) {
  piece.clear();
  if (ended_) {
    return false;
  }
  std::streambuf* source = in_.rdbuf();
  using Traits = std::streambuf::traits_type;
  bool cut = false;  // a zero byte hides the rest of the piece
  std::size_t length = 0;
  while (length < kMaxTextLength) {
    const Traits::int_type c = source->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof()) || c == kCtrlZ) {
      ended_ = true;
      return length > 0;
    }
    if (c == '\n') {
      return true;
    }
    if (c == '\r' && source->sgetc() == '\n') {
      source->sbumpc();
      return true;
    }
    ++length;
    if (c == 0) {
      cut = true;
    }
    if (!cut) {
      piece.push_back(Traits::to_char_type(c));
    }
  }
  return true;
}

std::uint16_t griNumber(std::string_view value) {
  const auto isWhite = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  value.remove_prefix(
      static_cast<std::size_t>(std::ranges::find_if_not(value, isWhite) - value.begin()));
  const bool negative = value.starts_with('-');
  if (negative || value.starts_with('+')) {
    value.remove_prefix(1);
  }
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

GroupInfo readGroupInfo(std::istream& in, bool commandSections, std::ostream& console) {
  GriReader reader(commandSections, console);
  GriPieces pieces(in);
  std::string piece;
  while (pieces.next(piece)) {
    reader.readLine(piece);
  }
  return reader.take();
}

}  // namespace tavlin
