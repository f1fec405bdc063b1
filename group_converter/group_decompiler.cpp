#include "group_decompiler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "group_format.h"
#include "version.h"

namespace tavlin {

namespace {

constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view nameOf(std::span<const std::string_view> names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[index] : "???";
}

/// Writes one GRI line. A line feed inside a stored text ends a line of its own, as a DOS
/// text file would have it, so every line of the file ends with CR LF.
void writeLine(std::ostream& gri, std::string_view key, std::string_view text = {}) {
  gri << key;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      gri << text.substr(start);
      break;
    }
    gri << text.substr(start, feed - start) << "\r\n";
    start = feed + 1;
  }
  gri << "\r\n";
}

std::string signedText(std::uint16_t word) {
  return std::to_string(static_cast<std::int16_t>(word));
}

void writeHeader(std::span<const std::uint8_t> image, const GroupHeader& header,
                 const DecompileOptions& options, std::ostream& gri) {
  writeLine(gri, ";");
  writeLine(gri, "; Created by Tavlin V" + std::to_string(kMajorVersion) + "." +
                     std::string(kMinorVersion));
  writeLine(gri, ";");
  writeLine(gri, "; Decompiled at " + asctimeText(options.time));
  writeLine(gri, ";");
  writeLine(gri, ";");
  writeLine(gri, "; Source File <", options.sourceName + ">");
  writeLine(gri, ";");
  writeLine(gri, "[Group Info]");
  writeLine(gri, "Display=", showCommandName(header.showCommand));
  writeLine(gri, "UpperLeftX=" + signedText(header.normalLeft));
  writeLine(gri, "UpperLeftY=" + signedText(header.normalTop));
  writeLine(gri, "LowerRightX=" + signedText(header.normalRight));
  writeLine(gri, "LowerRightY=" + signedText(header.normalBottom));
  writeLine(gri, "PosX=" + signedText(header.minimizedX));
  writeLine(gri, "PosY=" + signedText(header.minimizedY));
  writeLine(gri, "PRGName=", storedText(image, header.nameOffset));
}

void writeTag(std::span<const std::uint8_t> image, const GroupTag& tag, std::ostream& gri) {
  switch (tag.id) {
    case kWorkingDirTag:
      writeLine(gri, "Path=", storedText(image, tag.dataOffset));
      break;
    case kHotKeyTag:
      // A hot key word cut off by the end of the file has nothing to show.
      if (tag.dataOffset + 2 <= image.size()) {
        writeLine(gri, "ShortCut=" + std::to_string(wordAt(image, tag.dataOffset)));
      }
      break;
    case kRunMinimizedTag:
      writeLine(gri, "Minimized=1");
      break;
    default:
      break;
  }
}

void writeItem(std::span<const std::uint8_t> image, const ItemRecord& record,
               std::span<const GroupTag> tags, bool commandSections, std::ostream& gri) {
  const std::string title = storedText(image, record.titleOffset);
  const std::string command = storedText(image, record.commandOffset);
  writeLine(gri, "");
  if (commandSections) {
    writeLine(gri, "[", command + "]");
    writeLine(gri, "IconTitle=", title);
  } else {
    writeLine(gri, "[", title + "]");
    writeLine(gri, "Command=", command);
  }
  // Offset 0 is how a group without icon file says so; an IconFile line would invent a name.
  if (record.iconFileOffset != 0) {
    writeLine(gri, "IconFile=", storedText(image, record.iconFileOffset));
  }
  writeLine(gri, "IconPosX=" + signedText(record.iconX));
  writeLine(gri, "IconPosY=" + signedText(record.iconY));
  writeLine(gri, "IconNr=" + signedText(record.iconIndex));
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

void decompileImage(std::span<const std::uint8_t> image, const DecompileOptions& options,
                    std::ostream& gri, std::ostream& console) {
  if (checkGroupHeader(image) != HeaderCheck::Valid) {
    return;
  }
  const GroupHeader header = decodeGroupHeader(image);
  writeHeader(image, header, options, gri);

  // Every item would walk the same tag area again; one walk, sorted by slot with file order
  // kept, gives each item its tags in the same order at a fraction of the work.
  std::vector<GroupTag> tags = walkTags(image, header.groupSize);
  std::ranges::stable_sort(tags, {}, &GroupTag::item);

  for (std::size_t slot = 0; slot < header.itemCount; ++slot) {
    const std::size_t slotPosition = kGroupHeaderSize + 2 * slot;
    // A slot that lies past the end of a short file is empty.
    if (slotPosition + 2 > image.size()) {
      continue;
    }
    const std::uint16_t recordOffset = wordAt(image, slotPosition);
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
}

}  // namespace tavlin
