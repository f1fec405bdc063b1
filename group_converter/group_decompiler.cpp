#include "group_decompiler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "group_format.h"
#include "platform/code_page.h"
#include "platform/utf8_text.h"
#include "version.h"

namespace tavlin {

namespace {

constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view nameOf(std::span<const std::string_view> names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[index] : "???";
}

/// Writes the lines of a GRI file, counting them, and with a code page turns group texts into
/// UTF-8.
class GriWriter {
 public:
  GriWriter(std::ostream& gri, int codePage) : gri_(gri), codePage_(codePage) {}

  /// Writes one GRI line of `key` and the group text `text`. A line feed inside a stored text
  /// ends a line of its own, as a DOS text file would have it, so every line of the file ends
  /// with CR LF.
  void line(std::string_view key, std::string_view text = {}) {
    if (codePage_ == 0 || text.empty()) {
      plainLine(key, text);
      return;
    }
    const std::optional<std::string> converted =
        platform::convertText(text, codePage_, platform::Conversion::ToUtf8);
    if (!converted && !fault_) {
      fault_ = UnconvertibleText{lines_ + 1, section_};
    }
    plainLine(key, converted ? std::string_view(*converted) : text);
  }

  /// Writes `key` and `text` as they are.
  void plainLine(std::string_view key, std::string_view text = {}) {
    gri_ << key;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t feed = text.find('\n', start);
      if (feed == std::string_view::npos) {
        gri_ << text.substr(start);
        break;
      }
      gri_ << text.substr(start, feed - start) << "\r\n";
      ++lines_;
      start = feed + 1;
    }
    gri_ << "\r\n";
    ++lines_;
  }

  /// Names the item section the next lines belong to.
  void beginSection(std::string_view name) { section_ = name; }

  /// The first text that the code page does not define.
  const std::optional<UnconvertibleText>& fault() const { return fault_; }

 private:
  std::ostream& gri_;
  int codePage_;
  std::size_t lines_ = 0;
  std::string section_;
  std::optional<UnconvertibleText> fault_;
};

/// The "; Source File <name>" comment as one line that reads back as a comment: a line feed or a
/// Ctrl-Z in the name, which would end the line or the text, shows as "?", and a name too long
/// for a line of 254 characters keeps its end (the file's own name) behind "...", cut between
/// UTF-8 characters, whose bytes are never fewer in a code page.
std::string sourceFileLine(std::string_view name) {
  constexpr std::string_view kOpening = "; Source File <";
  constexpr std::string_view kCut = "...";
  std::string shown(name);
  std::ranges::replace(shown, '\n', '?');
  std::ranges::replace(shown, '\x1A', '?');
  const std::size_t room = kMaxTextLength - kOpening.size() - 1;
  if (shown.size() > room) {
    std::size_t from = shown.size() - (room - kCut.size());
    while (from < shown.size() &&
           platform::isUtf8Continuation(static_cast<unsigned char>(shown[from]))) {
      ++from;
    }
    shown = std::string(kCut) + shown.substr(from);
  }
  return std::string(kOpening) + shown + ">";
}

std::string signedText(std::uint16_t word) {
  return std::to_string(static_cast<std::int16_t>(word));
}

void writeHeader(std::span<const std::uint8_t> image, const GroupHeader& header,
                 const DecompileOptions& options, GriWriter& gri) {
  gri.line(";");
  gri.line("; Created by Tavlin V" + std::to_string(kMajorVersion) + "." +
           std::string(kMinorVersion));
  gri.line(";");
  gri.line("; Decompiled at " + asctimeText(options.time));
  gri.line(";");
  gri.line(";");
  // The name is the user's as typed, not a group text.
  gri.plainLine(sourceFileLine(options.sourceName));
  gri.line(";");
  gri.line("[Group Info]");
  gri.line("Display=", showCommandName(header.showCommand));
  gri.line("UpperLeftX=" + signedText(header.normalLeft));
  gri.line("UpperLeftY=" + signedText(header.normalTop));
  gri.line("LowerRightX=" + signedText(header.normalRight));
  gri.line("LowerRightY=" + signedText(header.normalBottom));
  gri.line("PosX=" + signedText(header.minimizedX));
  gri.line("PosY=" + signedText(header.minimizedY));
  gri.line("PRGName=", storedText(image, header.nameOffset));
}

void writeTag(std::span<const std::uint8_t> image, const GroupTag& tag, GriWriter& gri) {
  switch (tag.id) {
    case kWorkingDirTag:
      gri.line("Path=", storedText(image, tag.dataOffset));
      break;
    case kHotKeyTag:
      // A hot key word cut off by the end of the file has nothing to show.
      if (tag.dataOffset + 2 <= image.size()) {
        gri.line("ShortCut=" + std::to_string(wordAt(image, tag.dataOffset)));
      }
      break;
    case kRunMinimizedTag:
      gri.line("Minimized=1");
      break;
    default:
      break;
  }
}

void writeItem(std::span<const std::uint8_t> image, const ItemRecord& record,
               std::span<const GroupTag> tags, bool commandSections, GriWriter& gri) {
  const std::string title = storedText(image, record.titleOffset);
  const std::string command = storedText(image, record.commandOffset);
  gri.line("");
  gri.beginSection(commandSections ? command : title);
  if (commandSections) {
    gri.line("[", command + "]");
    gri.line("IconTitle=", title);
  } else {
    gri.line("[", title + "]");
    gri.line("Command=", command);
  }
  // Offset 0 is how a group without icon file says so; an IconFile line would invent a name.
  if (record.iconFileOffset != 0) {
    gri.line("IconFile=", storedText(image, record.iconFileOffset));
  }
  gri.line("IconPosX=" + signedText(record.iconX));
  gri.line("IconPosY=" + signedText(record.iconY));
  gri.line("IconNr=" + signedText(record.iconIndex));
  for (const GroupTag& tag : tags) {
    writeTag(image, tag, gri);
  }
}

}  // namespace

std::string asctimeText(const std::tm& time) {
  const std::string_view day = nameOf(kDays, time.tm_wday);
  const std::string_view month = nameOf(kMonths, time.tm_mon);
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.3s %.3s%3d %.2d:%.2d:%.2d %lld", day.data(),
                month.data(), time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec,
                static_cast<long long>(time.tm_year) + 1900);
  return text.data();
}

std::string_view showCommandName(std::uint16_t showCommand) {
  // Only the low byte says how the group window is shown.
  const unsigned low = showCommand & 0xFFu;
  return low < kShowCommandNames.size() ? kShowCommandNames[low] : "SW_???????";
}

HeaderCheck checkGroupHeader(std::span<const std::uint8_t> image) {
  if (image.size() < kGroupHeaderSize) {
    return HeaderCheck::TooShort;
  }
  return hasGroupMagic(image) ? HeaderCheck::Valid : HeaderCheck::NotAGroup;
}

std::optional<UnconvertibleText> decompileImage(std::span<const std::uint8_t> image,
                                                const DecompileOptions& options,
                                                std::ostream& griStream, std::ostream& console) {
  if (checkGroupHeader(image) != HeaderCheck::Valid) {
    return std::nullopt;
  }
  GriWriter gri(griStream, options.codePage);
  const GroupHeader header = decodeGroupHeader(image);
  writeHeader(image, header, options, gri);

  // Every item would walk the same tag area again; one walk, sorted by slot with file order
  // kept, gives each item its tags in the same order at a fraction of the work.
  std::vector<GroupTag> tags = walkTags(image, header.groupSize);
  std::ranges::stable_sort(tags, {}, &GroupTag::item);

  for (std::size_t slot = 0; slot < header.itemCount; ++slot) {
    // A slot that lies past the end of a short file is empty.
    const std::uint16_t recordOffset = itemRecordOffset(image, slot);
    if (recordOffset == 0) {
      continue;
    }
    if (std::size_t{recordOffset} + kItemRecordSize > image.size()) {
      console << "Can't read PRG Item Nr. " << slot << "\n";
      continue;
    }
    struct BySlot {
      bool operator()(const GroupTag& tag, std::size_t item) const { return tag.item < item; }
      bool operator()(std::size_t item, const GroupTag& tag) const { return item < tag.item; }
    };
    const auto [first, last] = std::equal_range(tags.begin(), tags.end(), slot, BySlot{});
    writeItem(image, decodeItemRecord(image, recordOffset),
              std::span<const GroupTag>(tags.data() + (first - tags.begin()),
                                        static_cast<std::size_t>(last - first)),
              options.commandSections, gri);
  }
  return gri.fault();
}

}  // namespace tavlin
