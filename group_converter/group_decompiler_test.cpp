#include "group_decompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "group_format.h"
#include "testing/group_image.h"
#include "testing/tavlin_run.h"

namespace tavlin {
namespace {

using test::GroupImage;

// Struct tm counts years from 1900 and months from 0, so 94 and 10 give Nov 1994; weekday 2 is
// Tue.
std::tm fixedTime() {
  std::tm time{};
  time.tm_year = 94;
  time.tm_mon = 10;
  time.tm_mday = 22;
  time.tm_wday = 2;
  time.tm_hour = 10;
  time.tm_min = 5;
  time.tm_sec = 9;
  return time;
}

struct Decompiled {
  std::string gri;
  std::string console;
};

// The options leave out codePage, which therefore stays 0: texts go out as stored and no
// conversion fault can arise, so the return value is dropped.
Decompiled decompile(const GroupImage& image, bool commandSections = false) {
  std::ostringstream gri;
  std::ostringstream console;
  decompileImage(image.image(), {"DEMO.GRP", commandSections, fixedTime()}, gri, console);
  return {gri.str(), console.str()};
}

/// Lines after the group section, that is the item sections.
std::vector<std::string> itemLines(const GroupImage& image, bool commandSections = false) {
  const std::vector<std::string> lines = test::crlfLines(decompile(image, commandSections).gri);
  // The group section is 8 comment lines, "[Group Info]" and 8 keys, 17 in all. The min keeps the
  // iterator in range when the output is shorter; the result is then empty.
  return std::vector<std::string>(lines.begin() + std::min<std::size_t>(17, lines.size()),
                                  lines.end());
}

/// Two items, header values of every kind and tags of all three kinds.
GroupImage demoGroup() {
  // The layout has to add up by hand: the 34-byte header and two 2-byte slots end at 38, where the
  // name starts, and the last text, "calc.ico" at 148 with its zero, ends at 157, where the tag
  // area starts.
  GroupImage image = GroupImage::group(2, 157, 38);
  image.word(8, 0x0107)
      .word(10, static_cast<std::uint16_t>(-10))
      .word(12, 20)
      .word(14, 300)
      .word(16, 200)
      .word(18, 0xFFFF)
      .word(20, 5)
      .word(34, 50)
      .word(36, 110)
      .text(38, "Demo");
  // After the record's own offset come the offsets of title, command and icon file, then x, y and
  // icon index. Icon file offset 0 means none.
  image.record(50, 80, 88, 0, 21, static_cast<std::uint16_t>(-5), 2)
      .text(80, "Notepad")
      .text(88, "notepad.exe x.txt");
  image.record(110, 134, 139, 148).text(134, "Calc").text(139, "calc.exe").text(148, "calc.ico");
  // Tag sizes include the 6-byte head: "C:\W" and its zero make 11, so the next tag stands at 167
  // + 11 = 178. The slots run 1, 0, 1, so the output is right only if tags are sorted by slot.
  image.tag(157, kStartTag, 0xFFFF, 10).raw(163, "PMCC");
  image.tag(167, kWorkingDirTag, 1, 11).text(173, "C:\\W");
  image.tag(178, kHotKeyTag, 0, 8).word(184, 1601);
  image.tag(186, kRunMinimizedTag, 1, 6);
  image.tag(192, kEndTag, 0xFFFF, 0);
  return image;
}

// Takes calendar values and shifts year and month to what struct tm holds. The weekday is the
// caller's, 0 for Sunday; nothing derives it from the date.
std::tm timeOf(int year, int month, int day, int weekday, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_wday = weekday;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

TEST(AsctimeText, WritesTheCForm) {
  EXPECT_EQ(asctimeText(timeOf(1994, 11, 22, 2, 10, 5, 9)), "Tue Nov 22 10:05:09 1994");
  // The day of month is padded with a blank, hours with a zero.
  EXPECT_EQ(asctimeText(timeOf(2026, 1, 4, 0, 7, 0, 0)), "Sun Jan  4 07:00:00 2026");
  // Second 60, which struct tm allows for a leap second, is printed as it is and not carried into
  // the next minute.
  EXPECT_EQ(asctimeText(timeOf(2000, 12, 31, 6, 23, 59, 60)), "Sat Dec 31 23:59:60 2000");
}

// Pins order and spelling of the full output. Show command 0x0107 is named by its low byte 7,
// 0xFFFF reads as -1, Notepad has no IconFile line because its offset is 0, and the Calc tags keep
// their file order, Path before Minimized.
TEST(Decompiler, WritesTheWholeGroupInfoText) {
  const Decompiled result = decompile(demoGroup());
  EXPECT_EQ(result.gri,
            ";\r\n"
            "; Created by Tavlin V1.02\r\n"
            ";\r\n"
            "; Decompiled at Tue Nov 22 10:05:09 1994\r\n"
            ";\r\n"
            ";\r\n"
            "; Source File <DEMO.GRP>\r\n"
            ";\r\n"
            "[Group Info]\r\n"
            "Display=SW_SHOWMINNOACTIVATE\r\n"
            "UpperLeftX=-10\r\n"
            "UpperLeftY=20\r\n"
            "LowerRightX=300\r\n"
            "LowerRightY=200\r\n"
            "PosX=-1\r\n"
            "PosY=5\r\n"
            "PRGName=Demo\r\n"
            "\r\n"
            "[Notepad]\r\n"
            "Command=notepad.exe x.txt\r\n"
            "IconPosX=21\r\n"
            "IconPosY=-5\r\n"
            "IconNr=2\r\n"
            "ShortCut=1601\r\n"
            "\r\n"
            "[Calc]\r\n"
            "Command=calc.exe\r\n"
            "IconFile=calc.ico\r\n"
            "IconPosX=0\r\n"
            "IconPosY=0\r\n"
            "IconNr=0\r\n"
            "Path=C:\\W\r\n"
            "Minimized=1\r\n");
  EXPECT_EQ(result.console, "");
}

// Reading cuts a line after 254 characters and goes on with the rest as a line of its own, which
// would be a key line before any section; a line feed or Ctrl-Z would end the line or the text.
TEST(Decompiler, SourceFileLineStaysOneCommentOfAtMost254Characters) {
  std::string acutes;  // 300 bytes; every other one goes on a character
  for (int i = 0; i < 150; ++i) {
    acutes += "\xC3\xA9";
  }
  // The opening takes 15 characters and ">" one, which leaves 254 - 16 = 238 for the name. This
  // name has 300 bytes; behind "..." its last 235 remain, the 226 z and the 9 of "/MAIN.GRP", so
  // every a is dropped.
  const std::string longName = std::string(65, 'a') + std::string(226, 'z') + "/MAIN.GRP";
  const std::string fits(238, 'f');
  struct Case {
    const char* what;
    std::string name;
    std::string line;
  };
  // For the acutes the cut first falls at 300 - 235 = 65, the second byte of a character, and
  // moves on to 66. That line is therefore one byte short of the limit.
  const Case cases[] = {
      {"a name as usual", "C:\\WINDOWS\\MAIN.GRP", "; Source File <C:\\WINDOWS\\MAIN.GRP>"},
      {"a name that just fits", fits, "; Source File <" + fits + ">"},
      {"a long name keeps its end", longName,
       "; Source File <..." + std::string(226, 'z') + "/MAIN.GRP>"},
      {"UTF-8 is cut between characters", acutes, "; Source File <..." + acutes.substr(66) + ">"},
      {"line feed and Ctrl-Z", "A\nB\x1A.GRP", "; Source File <A?B?.GRP>"},
  };
  for (const Case& c : cases) {
    std::ostringstream gri;
    std::ostringstream console;
    decompileImage(demoGroup().image(), {c.name, false, fixedTime()}, gri, console);
    const std::vector<std::string> lines = test::crlfLines(gri.str());
    // An equal line count shows that the name added no line; it also guards the indexing below,
    // where 6 is the source line and 7 the ";" after it.
    ASSERT_EQ(lines.size(), test::crlfLines(decompile(demoGroup()).gri).size()) << c.what;
    EXPECT_EQ(lines[6], c.line) << c.what;
    EXPECT_LE(lines[6].size(), kMaxTextLength) << c.what;
    EXPECT_EQ(lines[7], ";") << c.what;
  }
}

TEST(Decompiler, CommandSectionsNameSectionsByCommandLine) {
  const std::vector<std::string> lines = itemLines(demoGroup(), true);
  // Index 0 is the blank line before the first section. That item takes 7 lines, ShortCut
  // included, so the second one has its blank at 7 and its name at 8.
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[1], "[notepad.exe x.txt]");
  EXPECT_EQ(lines[2], "IconTitle=Notepad");
  EXPECT_EQ(lines[8], "[calc.exe]");
  EXPECT_EQ(lines[9], "IconTitle=Calc");
}

TEST(Decompiler, ShowCommandNameFromTheLowByte) {
  struct Case {
    std::uint16_t showCommand;
    const char* line;
  };
  // Only the first entry names Case, which fixes the element type for the brace lists after it.
  // Ten is the first code without a name, and 0x0107 must give the same name as 7.
  for (auto [showCommand, line] : {Case{0, "Display=SW_HIDE"},
                                   {1, "Display=SW_SHOWNORMAL"},
                                   {2, "Display=SW_SHOWMINIMIZED"},
                                   {3, "Display=SW_SHOWMAXIMIZED"},
                                   {4, "Display=SW_SHOWNOACTIVATE"},
                                   {5, "Display=SW_SHOW"},
                                   {6, "Display=SW_MINIMIZE"},
                                   {7, "Display=SW_SHOWMINNOACTIVATE"},
                                   {8, "Display=SW_SHOWNA"},
                                   {9, "Display=SW_RESTORE"},
                                   {0x0107, "Display=SW_SHOWMINNOACTIVATE"},
                                   {10, "Display=SW_???????"},
                                   {12, "Display=SW_???????"},
                                   {0xFF, "Display=SW_???????"}}) {
    GroupImage image = GroupImage::group(1, 40, 36);
    image.word(8, showCommand);
    // Index 9 follows the eight comment lines and "[Group Info]".
    EXPECT_EQ(test::crlfLines(decompile(image).gri).at(9), line) << showCommand;
  }
}

TEST(Decompiler, TagsGoToTheirSlotCountedWithEmptySlots) {
  // Slots: 0 -> A, 1 empty, 2 -> B, 3 -> C, 4 empty.
  GroupImage image = GroupImage::group(5, 200, 44);
  image.word(34, 60).word(36, 0).word(38, 90).word(40, 120).word(42, 0).text(44, "G");
  image.record(60, 84, 86, 0).text(84, "A").text(86, "a");
  image.record(90, 114, 116, 0).text(114, "B").text(116, "b");
  image.record(120, 144, 146, 0).text(144, "C").text(146, "c");
  // The first item tag stands at 200 + 10, past the room of a start tag. The two tags of slot 3,
  // here and at 256, lie apart with other slots between them, so they must be gathered without
  // changing their order.
  image.tag(210, kRunMinimizedTag, 3, 6);
  image.tag(216, 0x1234, 0, 8).word(222, 0x8101);  // unknown kind, skipped by its size
  image.tag(224, kWorkingDirTag, 0, 9).text(230, "P0");
  image.tag(233, kRunMinimizedTag, 1, 6);  // the empty slot: never written
  image.tag(239, kHotKeyTag, 2, 8).word(245, 0xFFFF);
  image.tag(247, kWorkingDirTag, 7, 9).text(253, "P7");  // no such slot
  image.tag(256, kWorkingDirTag, 3, 9).text(262, "P3");
  image.tag(265, kEndTag, 0xFFFF, 0);
  const std::vector<std::string> expected = {
      "",        "[A]", "Command=a", "IconPosX=0", "IconPosY=0", "IconNr=0", "Path=P0",
      "",        "[B]", "Command=b", "IconPosX=0", "IconPosY=0", "IconNr=0", "ShortCut=65535",
      "",        "[C]", "Command=c", "IconPosX=0", "IconPosY=0", "IconNr=0", "Minimized=1",
      "Path=P3",
  };
  // Minimized before Path in C is the file order. An unstable sort, or a slot number that left out
  // the empty slots, would break this list.
  EXPECT_EQ(itemLines(image), expected);
}

TEST(Decompiler, IconFileLineOnlyForANonZeroOffset) {
  GroupImage image = GroupImage::group(2, 120, 38);
  image.word(34, 40).word(36, 70).text(38, "");
  image.record(40, 64, 66, 0).text(64, "A").text(66, "a");
  // B has a nonzero offset that leads to an empty text. The line is still written, without a
  // value, so the offset decides and not the text.
  image.record(70, 94, 96, 98).text(94, "B").text(96, "b").text(98, "");
  const std::vector<std::string> lines = itemLines(image);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "IconFile="), 1);
  EXPECT_EQ(lines.at(3), "IconPosX=0");  // section A goes from Command straight to IconPosX
}

TEST(Decompiler, UnreadableRecordsAndTextsDoNotStopTheRun) {
  // Slot 0: a record past the end; slot 1: texts past the end; slot 2: a record reaching past
  // the end; slot 3: a title running into the end without a zero and a command at offset 0.
  GroupImage image = GroupImage::group(4, 130, 60000);
  // Records take 24 bytes: the one at 115 would need 139 of the 130 there are, while those at 84
  // and 60 fit. The name at 60000 reads as empty.
  image.word(34, 60000).word(36, 84).word(38, 115).word(40, 60);
  image.record(84, 61000, 65535, 65000, 1, 2, 3);
  image.record(60, 120, 0, 0).raw(120, "0123456789");
  // The title must end exactly at the last byte; with anything behind it, the end of the image
  // would no longer be what stops the text.
  ASSERT_EQ(image.bytes().size(), 130u);
  const Decompiled result = decompile(image);
  EXPECT_EQ(result.console, "Can't read PRG Item Nr. 0\nCan't read PRG Item Nr. 2\n");
  const std::vector<std::string> lines = test::crlfLines(result.gri);
  EXPECT_EQ(lines.at(16), "PRGName=");
  const std::vector<std::string> items(lines.begin() + 17, lines.end());
  // Slot 1 is written with empty values, since only an unreadable record is skipped and reported.
  // The command at offset 0 reads the magic at the start of the file, up to the zero byte after
  // it.
  const std::vector<std::string> expected = {
      "", "[]",           "Command=",     "IconFile=",  "IconPosX=1", "IconPosY=2", "IconNr=3",
      "", "[0123456789]", "Command=PMCC", "IconPosX=0", "IconPosY=0", "IconNr=0",
  };
  EXPECT_EQ(items, expected);
}

TEST(Decompiler, OffsetsFrom32768OnAreUnsigned) {
  // Read as signed words, these offsets would be negative. The icon file name at 0xFFF0 also lies
  // beyond the group size, which does not limit where texts are read.
  GroupImage image = GroupImage::group(1, 0xA000, 0x9000);
  image.word(34, 0x9100).text(0x9000, "High");
  image.record(0x9100, 0x9200, 0x9210, 0xFFF0).text(0x9200, "Far").text(0x9210, "far.exe");
  image.text(0xFFF0, "end.ico");
  const std::vector<std::string> lines = test::crlfLines(decompile(image).gri);
  EXPECT_EQ(lines.at(16), "PRGName=High");
  EXPECT_EQ(lines.at(18), "[Far]");
  EXPECT_EQ(lines.at(19), "Command=far.exe");
  EXPECT_EQ(lines.at(20), "IconFile=end.ico");
}

TEST(Decompiler, SlotsPastTheEndOfAShortFileAreEmpty) {
  // The slot table starts at 34, so one image has no byte of it and the other half a slot. With
  // 65535 slots claimed, only the group section may appear, and no complaint.
  for (std::size_t size : {34u, 35u}) {
    GroupImage image = GroupImage::group(65535, 34, 0);
    image.fit(size);
    std::ostringstream gri;
    std::ostringstream console;
    decompileImage(image.image().first(size), {"X", false, fixedTime()}, gri, console);
    EXPECT_EQ(test::crlfLines(gri.str()).size(), 17u) << size;
    EXPECT_EQ(console.str(), "") << size;
  }
}

TEST(Decompiler, LineFeedInAStoredTextEndsALineOfItsOwn) {
  GroupImage image = GroupImage::group(1, 90, 36);
  image.word(34, 40).text(36, "");
  image.record(40, 64, 70, 0).text(64, "ab\ncd").text(70, "x\r");
  const std::string gri = decompile(image).gri;
  // The stored text ends after its line feed, so "cd" is lost and the closing bracket starts a new
  // line. The carriage return is kept as a plain byte before the line end. Searching the raw text
  // keeps these bytes visible.
  EXPECT_NE(gri.find("\r\n[ab\r\n]\r\nCommand=x\r\r\n"), std::string::npos) << gri;
}

TEST(HeaderCheck, NeedsAWholeHeaderThatBeginsWithTheMagic) {
  std::vector<std::uint8_t> header(34, 0);
  EXPECT_EQ(checkGroupHeader(header), HeaderCheck::NotAGroup);
  header[0] = 'P';
  header[1] = 'M';
  header[2] = 'C';
  header[3] = 'C';
  EXPECT_EQ(checkGroupHeader(header), HeaderCheck::Valid);
  // The magic is still there, but 33 bytes are too few: length is checked first.
  header.pop_back();
  EXPECT_EQ(checkGroupHeader(header), HeaderCheck::TooShort);
  // Called on such an image, the decompiler writes nothing rather than read past its end.
  std::ostringstream gri;
  std::ostringstream console;
  decompileImage(header, {"X", false, fixedTime()}, gri, console);
  EXPECT_EQ(gri.str(), "");
}

}  // namespace
}  // namespace tavlin
