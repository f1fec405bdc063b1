// Outside view of tavlin: hand-built GRP images and GRI texts go in, and the exact GRI text, GRP
// bytes (checksum included), console output and exit code that the file formats call for must
// come out. Every expected offset below was worked out by hand from the layout rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "testing/group_image.h"
#include "testing/tavlin_run.h"

namespace tavlin::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

/// Header fields of a created group, with the values creating starts from.
struct Header {
  // Offset at which the tag area starts, which is also the file length when there are no tags.
  // Every call in these tests sets it.
  std::uint16_t groupSize = 0;
  std::uint16_t show = 1;
  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t right = 0;
  std::uint16_t bottom = 0;
  std::uint16_t minX = 21;
  std::uint16_t minY = 14;
  // The title follows the 34 header bytes and the 2-byte slots: 34 + 2 * 1 = 36 for one slot, 38
  // for two, 40 for three. A test that changes itemCount must change this too.
  std::uint16_t nameOffset = 36;
  // Counts slots, not items. A group without items still has one slot, holding 0, so 1 is right
  // for both an empty group and a group of one item.
  std::uint16_t itemCount = 1;
};

/// A stream that begins with the 34 header bytes of a created group, checksum still 0.
GroupImage createdHeader(const Header& h) {
  // The signature, 10 words, 8 zero bytes and the slot count make 4 + 20 + 8 + 2 = 34 bytes, so
  // the caller's next addWord lands in the first slot. The checksum depends on all the bytes that
  // follow, which is why callers end with sealed().
  GroupImage s;
  s.addRaw("PMCC").addWord(0).addWord(h.groupSize).addWord(h.show);
  s.addWord(h.left).addWord(h.top).addWord(h.right).addWord(h.bottom).addWord(h.minX).addWord(
      h.minY);
  s.addWord(h.nameOffset).addZeros(8).addWord(h.itemCount);
  return s;
}

/// Little-endian word of `bytes` at `at`; 0xDEAD when the bytes are not there.
std::uint16_t wordAt(const std::string& bytes, std::size_t at) {
  // A file that is too short gives a value that no test here expects, so the comparison fails
  // instead of reading past the string.
  if (at + 2 > bytes.size()) {
    return 0xDEAD;
  }
  // char may be signed, and a byte such as 0xFF would then widen to -1 and fill the high half of
  // the result. With the casts the bytes 0x70 0x11 give 0x1170, which is 4464, and 0xFF 0xFF give
  // 65535.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

/// The lines joined, each ended by CR LF.
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

/// A whole decompiled GRI text: the nine lines every one opens with, then `rest`, all CR LF.
std::string griFile(const std::string& source, const std::vector<std::string>& rest) {
  // The fourth line carries the mark that withDateChecked() puts in place of a valid time, so the
  // two texts must stay the same. The source name is expected as it was typed on the command line.
  std::vector<std::string> lines = {";",
                                    "; Created by Tavlin V1.02",
                                    ";",
                                    "; Decompiled at <date>",
                                    ";",
                                    ";",
                                    "; Source File <" + source + ">",
                                    ";",
                                    "[Group Info]"};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return crlf(lines);
}

/// The date line of a decompiled file must show the local time of a second between `from` and
/// `to` in the form "Tue Nov 22 10:05:09 1994"; returns `gri` with that line's time replaced by
/// "<date>", or a note of what was wrong.
std::string withDateChecked(const std::string& gri, std::time_t from, std::time_t to) {
  // Problems come back as text rather than as a failed assertion, so the caller's comparison with
  // griFile() fails and prints the reason.
  std::size_t start = 0;
  // Passing three line ends leaves start at the first character of the fourth line, the only one
  // whose content depends on when the run happened.
  for (int line = 0; line < 3; ++line) {
    start = gri.find("\r\n", start);
    if (start == std::string::npos) {
      return "no date line in: " + gri;
    }
    start += 2;
  }
  const std::size_t end = gri.find("\r\n", start);
  if (end == std::string::npos) {
    return "no date line in: " + gri;
  }
  const std::string line = gri.substr(start, end - start);
  std::set<std::string> allowed;
  // The clock may move on while tavlin runs, so each second of the span is allowed: times 100 to
  // 102 give three acceptable lines. Looking the line up in a set keeps the check exact to the
  // character.
  for (std::time_t t = from; t <= to; ++t) {
    const std::tm local = *std::localtime(&t);
    // asctime's form; the day is padded with a blank ("%e", which not every C runtime knows).
    char text[64];
    std::strftime(text, sizeof text, "%a %b ", &local);
    std::string date =
        text + std::string(local.tm_mday < 10 ? " " : "") + std::to_string(local.tm_mday);
    std::strftime(text, sizeof text, " %H:%M:%S %Y", &local);
    allowed.insert("; Decompiled at "s + date + text);
  }
  if (allowed.count(line) == 0) {
    return "date line not in asctime form of the run's time: <" + line + ">";
  }
  return gri.substr(0, start) + "; Decompiled at <date>" + gri.substr(end);
}

/// What a decompiling run showed, and the GRI file with its date line checked and masked.
struct Decompiled {
  RunResult run;
  std::string gri;
};

/// Writes `grp` as main.grp in `dir`, runs tavlin with `args` there and reads main.gri back.
Decompiled decompile(const TemporaryDirectory& dir, const std::string& grp,
                     const std::vector<std::string>& args) {
  writeBytes(dir / "main.grp", grp);
  writeBytes(dir / "main.gri", std::string(5000, 'z'));  // replaced whole, not overwritten
  const std::time_t from = std::time(nullptr);
  Decompiled result{runTavlin(dir.path(), args), ""};
  const std::time_t to = std::time(nullptr);
  result.gri = withDateChecked(readBytes(dir / "main.gri"), from, to);
  return result;
}

/// What a creating run showed, and the GRP file it left.
struct Created {
  RunResult run;
  std::string grp;
};

/// Writes `gri` as main.gri in `dir`, runs "/c [/s] main.grp main.gri" there and reads main.grp.
Created create(const TemporaryDirectory& dir, const std::string& gri,
               bool commandSections = false) {
  writeBytes(dir / "main.gri", gri);
  std::vector<std::string> args = {"/c", "main.grp", "main.gri"};
  if (commandSections) {
    // The switch only counts as the second argument, so it goes between the direction and the file
    // names.
    args.insert(args.begin() + 1, "/s");
  }
  Created result{runTavlin(dir.path(), args), ""};
  result.grp = readBytes(dir / "main.grp");
  return result;
}

/// One item "A" with command "a.exe" and no icon file in group "G"; tag area from offset 71.
GroupImage oneItemGroup() {
  // One slot at 34 points to the 24-byte record at 36. The record holds x, y and icon number in
  // its first three words and the offsets of title, command and icon file in its last three, at
  // 54, 56 and 58. The texts follow at 60 and 62, the group title at 68 takes two bytes, and
  // fit(71) leaves one spare byte at 70. An icon file offset of 0 means the item has none.
  GroupImage g;
  g.raw(0, "PMCC").word(6, 71).word(8, 1).word(18, 21).word(20, 14).word(22, 68).word(32, 1);
  g.word(34, 36);
  g.word(36, 0).word(38, 0).word(40, 0).word(54, 60).word(56, 62).word(58, 0);
  g.text(60, "A").text(62, "a.exe").text(68, "G").fit(71);
  return g;
}

/// GRI lines of oneItemGroup() up to its IconNr line, without /s.
std::vector<std::string> oneItemLines() {
  // There is no IconFile line because that offset is 0 in the record. Tag lines, when there are
  // tags, come after IconNr, so a test can append them to this list.
  return {"Display=SW_SHOWNORMAL",
          "UpperLeftX=0",
          "UpperLeftY=0",
          "LowerRightX=0",
          "LowerRightY=0",
          "PosX=21",
          "PosY=14",
          "PRGName=G",
          "",
          "[A]",
          "Command=a.exe",
          "IconPosX=0",
          "IconPosY=0",
          "IconNr=0"};
}

// ---------------------------------------------------------------------------------------------
// Command line

TEST(ConformanceCommandLine, ArgumentPositionsChooseBannerUsageAndDirection) {
  // None means both files must come out unchanged; ByTitle and ByCommand tell what names the item
  // sections in the GRI file; Created means a new group was written and the old one kept as
  // main.grb.
  enum class Effect { None, ByTitle, ByCommand, Created };
  struct Case {
    std::vector<std::string> args;
    std::string output;
    int exitCode;
    Effect effect;
  };
  const std::string b = kBanner;
  const std::string u = kUsage;
  const std::string commandWarning = "Key <Command> found, but /s command in commandline\n";
  // Arguments count by position. /s has its meaning only in second place, as in /d /s. One
  // argument beyond the two names, whatever it says, drops the banner: that is four arguments
  // without /s and five with it. Without /s, two extra arguments bring the banner back and three
  // are a usage error. The switches work in either letter case and with a dash. A usage error
  // gives exit code 3, and a created group prints 10 without a line end.
  const Case cases[] = {
      {{}, b + u, 3, Effect::None},
      {{"/d"}, b + u, 3, Effect::None},
      {{"/d", "main.grp"}, b + u, 3, Effect::None},
      {{"/d", "main.grp", "main.gri"}, b, 0, Effect::ByTitle},
      {{"/D", "/S", "main.grp", "main.gri"}, b, 0, Effect::ByCommand},
      {{"/d", "/s", "main.grp", "main.gri"}, b, 0, Effect::ByCommand},
      {{"/d", "main.grp", "main.gri", "q"}, "", 0, Effect::ByTitle},
      {{"/d", "main.grp", "main.gri", "/s"}, "", 0, Effect::ByTitle},
      {{"/d", "/s", "main.grp", "main.gri", "q"}, "", 0, Effect::ByCommand},
      {{"/d", "main.grp", "main.gri", "q", "r"}, b, 0, Effect::ByTitle},
      {{"/C", "main.grp", "main.gri"}, b + "10", 0, Effect::Created},
      {{"/c", "/s", "main.grp", "main.gri", "q"}, commandWarning + "10", 0, Effect::Created},
      {{"/s", "/d", "main.grp", "main.gri"}, u, 3, Effect::None},
      {{"/s", "/c", "main.grp", "main.gri", "q"}, b + u, 3, Effect::None},
      {{"/x", "a", "b"}, b + u, 3, Effect::None},
      {{"/x", "/s", "a", "b", "c"}, u, 3, Effect::None},
      {{"/cx", "main.grp", "main.gri"}, b + u, 3, Effect::None},
      {{"-c", "main.grp", "main.gri"}, b + "10", 0, Effect::Created},
      {{"-D", "-s", "main.grp", "main.gri"}, b, 0, Effect::ByCommand},
      {{"-x", "main.grp", "main.gri"}, b + u, 3, Effect::None},
      {{"/d", "main.grp", "main.gri", "a", "b", "c"}, b + u, 3, Effect::None},
  };
  const std::string grp = oneItemGroup().bytes();
  const std::string gri = crlf({"[Group Info]", "PRGName=G", "[A]", "Command=a.exe"});
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& arg : c.args) {
      what += arg + " ";
    }
    TemporaryDirectory dir;
    writeBytes(dir / "main.grp", grp);
    // Both files are there before every run, so a case with no effect can be checked by comparing
    // them afterwards, and a creating case has a GRI file to read.
    writeBytes(dir / "main.gri", gri);
    const RunResult run = runTavlin(dir.path(), c.args);
    EXPECT_EQ(run.output, c.output) << what;
    EXPECT_EQ(run.exitCode, c.exitCode) << what;
    const std::string griAfter = readBytes(dir / "main.gri");
    const std::string grpAfter = readBytes(dir / "main.grp");
    switch (c.effect) {
      case Effect::None:
        EXPECT_EQ(griAfter, gri) << what;
        EXPECT_EQ(grpAfter, grp) << what;
        EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"main.gri", "main.grp"})) << what;
        break;
      case Effect::ByTitle:
        // The text looked for has an empty line before [A]. The GRI file written beforehand has
        // none there, so the search cannot succeed on an unreplaced file.
        EXPECT_NE(griAfter.find("\r\n\r\n[A]\r\nCommand=a.exe\r\n"), std::string::npos) << what;
        break;
      case Effect::ByCommand:
        EXPECT_NE(griAfter.find("\r\n\r\n[a.exe]\r\nIconTitle=A\r\n"), std::string::npos) << what;
        break;
      case Effect::Created:
        // The backup must hold the old bytes exactly. The new group differs from them, for one
        // thing in its default window rectangle, so the inequality below proves that the file was
        // replaced.
        EXPECT_EQ(readBytes(dir / "main.grb"), grp) << what;
        EXPECT_EQ(grpAfter.substr(0, 4), "PMCC") << what;
        EXPECT_NE(grpAfter, grp) << what;
        break;
    }
  }
}

// With /s in second place and three arguments the GRI name is missing: whatever is said, the
// run must not count as a conversion and must touch no file.
TEST(ConformanceCommandLine, SectionSwitchWithoutGriNameConvertsNothing) {
  for (const char* direction : {"/d", "/c"}) {
    TemporaryDirectory dir;
    const std::string grp = oneItemGroup().bytes();
    writeBytes(dir / "main.grp", grp);
    const RunResult run = runTavlin(dir.path(), {direction, "/s", "main.grp"});
    EXPECT_EQ(run.output.substr(0, kBanner.size()), kBanner) << direction;
    EXPECT_NE(run.exitCode, 0) << direction;
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"main.grp"}) << direction;
    EXPECT_EQ(readBytes(dir / "main.grp"), grp) << direction;
  }
}

// ---------------------------------------------------------------------------------------------
// Decompiling

/// Five slots with two empty ones, parts out of file order, a shared title text, tags of every
/// kind mixed with unknown ones, tags for an empty and a missing slot, and tags after the end tag.
GroupImage scatteredGroup() {
  // Texts and records lie in no particular order, which holds a reader to the offsets. The slots
  // at 34 to 42 hold 248, 0, 200, 224 and 0, so items 0, 2 and 3 exist and come out in slot order,
  // not in file order.
  GroupImage g;
  g.raw(0, "PMCC").word(4, 0xBEEF);  // a wrong checksum: not verified
  g.word(6, 292).word(8, 0x0107);    // high byte of the show command not looked at
  // Window positions are signed words: 0xFFFB reads as 65531 - 65536 = -5 and 0x8000 as -32768.
  g.word(10, 0xFFFB).word(12, 10).word(14, 400).word(16, 300).word(18, 0x8000).word(20, 14);
  g.word(22, 280).raw(24, "\x01\x02\x03\x04\x05\x06\x07\x08").word(32, 5);
  g.word(34, 248).word(36, 0).word(38, 200).word(40, 224).word(42, 0);
  g.text(44, "Write").text(50, "C:\\WINDOWS\\WRITE.EXE").text(72, "MORICONS.DLL");
  g.text(86, "Clock").text(92, "CLOCK.EXE /s").text(106, "TERMINAL.EXE");
  // slot 2 and slot 3 share the title text at 86
  g.word(200, 10).word(202, 20).word(204, 2).word(218, 86).word(220, 92).word(222, 0);
  // The icon file offset 0xFFF0 lies past the end of the file. It is not 0, so the item has an
  // icon file, but its text is empty and the line reads "IconFile=". Slot 2 has offset 0 and gets
  // no such line.
  g.word(224, 3).word(226, 4).word(228, 5).word(242, 86).word(244, 106).word(246, 0xFFF0);
  // Twelve bytes lie between the icon number at 252 and the title offset at 266; they hold text
  // here to show that they do not reach the output.
  g.word(248, 0xFFFF).word(250, 0x7FFF).word(252, 0x8000).raw(254, "junk-icon-12");
  g.word(266, 44).word(268, 50).word(270, 72);
  g.text(280, "Main Group");
  // Each tag is a kind word, a slot word and a size word that counts these 6 bytes too, then the
  // data. The start tag is 6 + 4 = 10 bytes long, so the next one begins at 292 + 10 = 302.
  g.tag(292, 0x8000, 0xFFFF, 10).raw(298, "PMCC");
  g.tag(302, 0x8102, 0, 8).word(308, 0x0641);
  g.tag(310, 0x8103, 3, 6);
  g.tag(316, 0x8104, 3, 8).raw(322, "AB");
  g.tag(324, 0x8101, 3, 14).text(330, "C:\\TERM");
  g.tag(338, 0x8101, 1, 11).text(344, "C:\\X");  // slot 1 is empty
  g.tag(349, 0x8101, 7, 11).text(355, "C:\\Y");  // there is no slot 7
  g.tag(360, 0x8102, 3, 8).word(366, 0xFFFF);
  g.tag(368, 0x1234, 0, 12).raw(374, "zzzzzz");
  g.tag(380, 0x8103, 0, 6);
  g.tag(386, 0xFFFF, 0xFFFF, 0);
  g.tag(392, 0x8101, 0, 11).text(398, "C:\\Z");  // after the end tag
  return g;
}

/// The header and group section lines of scatteredGroup().
std::vector<std::string> scatteredGroupLines() {
  return {"Display=SW_SHOWMINNOACTIVATE",
          "UpperLeftX=-5",
          "UpperLeftY=10",
          "LowerRightX=400",
          "LowerRightY=300",
          "PosX=-32768",
          "PosY=14",
          "PRGName=Main Group"};
}

TEST(ConformanceDecompile, ScatteredGroupByTitle) {
  TemporaryDirectory dir;
  const Decompiled d = decompile(dir, scatteredGroup().bytes(), {"/d", "./main.grp", "main.gri"});
  EXPECT_EQ(d.run.output, kBanner);
  EXPECT_EQ(d.run.exitCode, 0);
  // Tag lines follow the order of the tags in the file, not a fixed order: the first item shows
  // ShortCut before Minimized, the last one Minimized, Path and then ShortCut. Shortcuts print
  // unsigned, so 0xFFFF becomes 65535, whereas positions and the icon number print signed.
  std::vector<std::string> lines = scatteredGroupLines();
  for (const char* line : {"",
                           "[Write]",
                           "Command=C:\\WINDOWS\\WRITE.EXE",
                           "IconFile=MORICONS.DLL",
                           "IconPosX=-1",
                           "IconPosY=32767",
                           "IconNr=-32768",
                           "ShortCut=1601",
                           "Minimized=1",
                           "",
                           "[Clock]",
                           "Command=CLOCK.EXE /s",
                           "IconPosX=10",
                           "IconPosY=20",
                           "IconNr=2",
                           "",
                           "[Clock]",
                           "Command=TERMINAL.EXE",
                           "IconFile=",
                           "IconPosX=3",
                           "IconPosY=4",
                           "IconNr=5",
                           "Minimized=1",
                           "Path=C:\\TERM",
                           "ShortCut=65535"}) {
    lines.push_back(line);
  }
  EXPECT_EQ(d.gri, griFile("./main.grp", lines));
}

TEST(ConformanceDecompile, ScatteredGroupByCommand) {
  TemporaryDirectory dir;
  const Decompiled d =
      decompile(dir, scatteredGroup().bytes(), {"/d", "/s", "main.grp", "main.gri"});
  EXPECT_EQ(d.run.output, kBanner);
  EXPECT_EQ(d.run.exitCode, 0);
  std::vector<std::string> lines = scatteredGroupLines();
  // The same items with title and command changing places: the command names the section and the
  // title moves to an IconTitle line. The other lines do not depend on /s.
  for (const char* line : {"",
                           "[C:\\WINDOWS\\WRITE.EXE]",
                           "IconTitle=Write",
                           "IconFile=MORICONS.DLL",
                           "IconPosX=-1",
                           "IconPosY=32767",
                           "IconNr=-32768",
                           "ShortCut=1601",
                           "Minimized=1",
                           "",
                           "[CLOCK.EXE /s]",
                           "IconTitle=Clock",
                           "IconPosX=10",
                           "IconPosY=20",
                           "IconNr=2",
                           "",
                           "[TERMINAL.EXE]",
                           "IconTitle=Clock",
                           "IconFile=",
                           "IconPosX=3",
                           "IconPosY=4",
                           "IconNr=5",
                           "Minimized=1",
                           "Path=C:\\TERM",
                           "ShortCut=65535"}) {
    lines.push_back(line);
  }
  EXPECT_EQ(d.gri, griFile("main.grp", lines));
}

TEST(ConformanceDecompile, ShowCommandNamesComeFromTheLowByte) {
  struct Case {
    std::uint16_t show;
    const char* name;
  };
  // Only the low byte counts: 0x0107 gives 7 and 0x0100 gives 0, which is SW_HIDE. The low bytes
  // 10, 12 and 255 have no name and print question marks.
  const Case cases[] = {
      {0, "SW_HIDE"},           {1, "SW_SHOWNORMAL"},
      {2, "SW_SHOWMINIMIZED"},  {3, "SW_SHOWMAXIMIZED"},
      {4, "SW_SHOWNOACTIVATE"}, {5, "SW_SHOW"},
      {6, "SW_MINIMIZE"},       {7, "SW_SHOWMINNOACTIVATE"},
      {8, "SW_SHOWNA"},         {9, "SW_RESTORE"},
      {10, "SW_???????"},       {12, "SW_???????"},
      {255, "SW_???????"},      {0x0107, "SW_SHOWMINNOACTIVATE"},
      {0xFF09, "SW_RESTORE"},   {0x0100, "SW_HIDE"},
  };
  for (const Case& c : cases) {
    GroupImage g;
    // The slot at 34 stays 0, the empty title at 36 is one zero byte, and fit(38) adds a spare
    // one, so no item section follows the header lines.
    g.raw(0, "PMCC").word(6, 38).word(8, c.show).word(22, 36).word(32, 1).text(36, "").fit(38);
    TemporaryDirectory dir;
    const Decompiled d = decompile(dir, g.bytes(), {"/d", "main.grp", "main.gri"});
    EXPECT_EQ(d.run.exitCode, 0) << c.show;
    EXPECT_EQ(d.gri, griFile("main.grp",
                             {"Display="s + c.name, "UpperLeftX=0", "UpperLeftY=0", "LowerRightX=0",
                              "LowerRightY=0", "PosX=0", "PosY=0", "PRGName="}))
        << c.show;
  }
}

// Offsets above 32767, a text longer than 254 characters, a line feed inside a text (it ends the
// text and goes out as CR LF, like every line end of the file), records that lie past the end of
// the file and a tag whose size would wrap the walk back on itself.
TEST(ConformanceDecompile, HighOffsetsLongTextsAndUnreadableRecords) {
  GroupImage g;
  g.raw(0, "PMCC").word(6, 39000).word(8, 12).word(18, 21).word(20, 14).word(22, 38000);
  // Slot 0 leads to a whole record at 40000 to 40023. Slot 1 points to 65000, past the end, and
  // slot 2 to 40014, where a 24-byte record would need the file to reach 40038. The messages
  // number the slots from 0.
  g.word(32, 3).word(34, 40000).word(36, 65000).word(38, 40014);
  // Of the 300 letters 254 come out. The command keeps its line feed and stops there, so "ab" is
  // followed by an empty line and "cd" is lost.
  g.text(36864, std::string(300, 'T')).text(37200, "ab\ncd").text(37300, "BIG.ICO");
  g.text(38000, "Big");
  g.tag(39000, 0x8000, 0xFFFF, 10).raw(39006, "PMCC");
  g.tag(39010, 0x8101, 0, 13).text(39016, "C:\\BIG");
  // Without wrapping the position is 104546, past the end of the file, so the walk stops. With a
  // 16-bit position the path tag would come round again without end, and the expected text has
  // just one Path line.
  g.tag(39023, 0x7777, 0, 65523);  // 39029 + 65523 - 6 wraps round to 39010
  g.word(40000, 1).word(40002, 2).word(40004, 3);
  g.word(40018, 36864).word(40020, 37200).word(40022, 37300);
  ASSERT_EQ(g.bytes().size(), 40024u);  // slot 2's record at 40014 runs past the end

  TemporaryDirectory dir;
  const Decompiled d = decompile(dir, g.bytes(), {"/d", "main.grp", "main.gri"});
  EXPECT_EQ(d.run.output, kBanner + "Can't read PRG Item Nr. 1\nCan't read PRG Item Nr. 2\n");
  EXPECT_EQ(d.run.exitCode, 0);
  EXPECT_EQ(d.gri,
            griFile("main.grp",
                    {"Display=SW_???????", "UpperLeftX=0", "UpperLeftY=0", "LowerRightX=0",
                     "LowerRightY=0", "PosX=21", "PosY=14", "PRGName=Big", "",
                     concat({"[", std::string(254, 'T'), "]"}), "Command=ab", "",
                     "IconFile=BIG.ICO", "IconPosX=1", "IconPosY=2", "IconNr=3", "Path=C:\\BIG"}));
}

// Files cut short: slots that are not in the file count as empty, a group title past the end is
// an empty text, and a text that runs into the end of the file ends there.
TEST(ConformanceDecompile, FilesCutShort) {
  struct Case {
    const char* what;
    GroupImage grp;
    const char* title;
  };
  // The first file claims 65535 slots but ends after its 34 header bytes, so there is not a single
  // slot to read. That draws no message, unlike a slot that exists and points past the end. The
  // second has no slots, and its title starts at 34 and stops with the file at 38.
  const Case cases[] = {
      {"end inside the item table",
       GroupImage().raw(0, "PMCC").word(6, 34).word(8, 3).word(22, 500).word(32, 0xFFFF).fit(34),
       ""},
      {"title without its zero byte",
       GroupImage().raw(0, "PMCC").word(6, 34).word(8, 3).word(22, 34).word(32, 0).raw(34, "Tail"),
       "Tail"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    const Decompiled d = decompile(dir, c.grp.bytes(), {"/d", "main.grp", "main.gri"});
    EXPECT_EQ(d.run.output, kBanner) << c.what;
    EXPECT_EQ(d.run.exitCode, 0) << c.what;
    EXPECT_EQ(d.gri, griFile("main.grp", {"Display=SW_SHOWMAXIMIZED", "UpperLeftX=0",
                                          "UpperLeftY=0", "LowerRightX=0", "LowerRightY=0",
                                          "PosX=0", "PosY=0", "PRGName="s + c.title}))
        << c.what;
  }
}

TEST(ConformanceDecompile, TagWalk) {
  struct Case {
    const char* what;
    std::string tags;  ///< bytes from `groupSize` on
    std::vector<std::string> lines;
  };
  const std::string startTag = GroupImage().addTag(0x8000, 0xFFFF, 10).addRaw("PMCC").bytes();
  const std::string endTag = GroupImage().addTag(0xFFFF, 0xFFFF, 0).bytes();
  // The walk begins ten bytes into the tag area without looking at them: the case with ten 0xFF
  // bytes there would otherwise meet an end tag at once. The unknown kind carries 0x8103 as data,
  // which must not be taken for a run-minimized tag. A size below 6 cannot lead to a next tag, so
  // the walk ends, but a run-minimized tag needs no data and still counts. A head of which only 4
  // bytes are in the file is not read as a tag.
  const Case cases[] = {
      {"no tag area", "", {}},
      {"start tag skipped unread",
       std::string(10, '\xFF') + GroupImage().addTag(0x8101, 0, 11).addText("C:\\P").bytes() +
           endTag,
       {"Path=C:\\P"}},
      {"unknown kind passed over by its size",
       startTag +
           GroupImage()
               .addTag(0x4242, 0, 8)
               .addWord(0x8103)
               .addTag(0x8102, 0, 8)
               .addWord(7)
               .bytes() +
           endTag,
       {"ShortCut=7"}},
      {"tag shorter than its head ends the walk",
       startTag + GroupImage().addTag(0x7777, 0, 4).addTag(0x8103, 0, 6).bytes() + endTag,
       {}},
      {"run-minimized tag of size 0 counts, then ends the walk",
       startTag + GroupImage().addTag(0x8103, 0, 0).addTag(0x8102, 0, 8).addWord(1).bytes() +
           endTag,
       {"Minimized=1"}},
      {"end tag ends the walk", startTag + endTag + GroupImage().addTag(0x8103, 0, 6).bytes(), {}},
      {"head cut by the end of the file",
       startTag + GroupImage().addTag(0x8103, 0, 6).bytes() + "\x01\x81\x00\x00"s,
       {"Minimized=1"}},
      {"tags of other slots",
       startTag + GroupImage().addTag(0x8103, 1, 6).addTag(0x8103, 0xFFFF, 6).bytes() + endTag,
       {}},
  };
  for (const Case& c : cases) {
    GroupImage g = oneItemGroup();
    g.raw(71, c.tags);
    TemporaryDirectory dir;
    const Decompiled d = decompile(dir, g.bytes(), {"/d", "main.grp", "main.gri"});
    EXPECT_EQ(d.run.output, kBanner) << c.what;
    EXPECT_EQ(d.run.exitCode, 0) << c.what;
    std::vector<std::string> lines = oneItemLines();
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(d.gri, griFile("main.grp", lines)) << c.what;
  }
}

// A file that is no group leaves an existing GRI file as it was.
TEST(ConformanceDecompile, FailuresNameTheProblemAndKeepTheGriFile) {
  struct Case {
    const char* what;
    bool grpExists;
    std::string grp;
    std::string message;
    int exitCode;
  };
  // With these 40 bytes a signature makes 44, more than the 34-byte header, so those cases can
  // fail only on the signature. The 33-byte file has the right signature and is one byte too
  // short.
  const std::string rest(40, '\0');
  const Case cases[] = {
      {"missing", false, "", "Can't open inputfile <main.grp>\n", 4},
      {"empty", true, "", "Inputfile error reading GRP Header\n", 5},
      {"33 bytes", true, "PMCC" + std::string(29, '\0'), "Inputfile error reading GRP Header\n", 5},
      {"lower-case last letter", true, "PMCc" + rest, "Invalid GRP file\n", 5},
      {"lower case", true, "pmcc" + rest, "Invalid GRP file\n", 5},
      {"one byte off", true, "PMCD" + rest, "Invalid GRP file\n", 5},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    if (c.grpExists) {
      writeBytes(dir / "main.grp", c.grp);
    }
    writeBytes(dir / "main.gri", "keep me\r\n");
    const RunResult run = runTavlin(dir.path(), {"/d", "main.grp", "main.gri"});
    EXPECT_EQ(run.output, kBanner + c.message) << c.what;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(readBytes(dir / "main.gri"), "keep me\r\n") << c.what;
  }
}

TEST(ConformanceDecompile, GriFileThatCannotBeCreated) {
  TemporaryDirectory dir;
  writeBytes(dir / "main.grp", oneItemGroup().bytes());
  // The folder is not there, so the GRP file can be read but the output cannot be created; this
  // has an exit code of its own, 6.
  const RunResult run = runTavlin(dir.path(), {"/d", "main.grp", "nodir/main.gri"});
  EXPECT_EQ(run.output, kBanner + "Can't create outputfile <nodir/main.gri>\n");
  EXPECT_EQ(run.exitCode, 6);
}

// Names and texts are printed as they are, percent signs included.
TEST(ConformanceDecompile, PercentSignsInNames) {
  TemporaryDirectory dir;
  // If a name were used as a printf format, %s and %n would be taken as conversions. The source
  // line and both error messages are tried, since each of them prints a name.
  writeBytes(dir / "a%s%n.grp", oneItemGroup().bytes());
  const RunResult run = runTavlin(dir.path(), {"/d", "a%s%n.grp", "b%s.gri"});
  EXPECT_EQ(run.output, kBanner);
  EXPECT_NE(readBytes(dir / "b%s.gri").find("\r\n; Source File <a%s%n.grp>\r\n"),
            std::string::npos);
  const RunResult missing = runTavlin(dir.path(), {"/d", "%s%n.grp", "b%s.gri"});
  EXPECT_EQ(missing.output, kBanner + "Can't open inputfile <%s%n.grp>\n");
  const RunResult uncreatable = runTavlin(dir.path(), {"/d", "a%s%n.grp", "no%s/b.gri"});
  EXPECT_EQ(uncreatable.output, kBanner + "Can't create outputfile <no%s/b.gri>\n");
}

// ---------------------------------------------------------------------------------------------
// Creating

TEST(ConformanceCreate, GroupWithoutItemsExactBytes) {
  TemporaryDirectory dir;
  const Created c = create(dir, crlf({"[Group Info]", "PRGName=Empty"}));
  EXPECT_EQ(c.run.output, kBanner + "10");
  EXPECT_EQ(c.run.exitCode, 0);
  // 43 bytes: odd, so the filler byte at 42 is left out of the checksum.
  const std::string expected =
      "PMCC"
      "\xCB\x8C"
      "\x2B\x00"
      "\x01\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x15\x00"
      "\x0E\x00"
      "\x24\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x01\x00"
      "\x00\x00"
      "Empty"
      "\x00"
      "\x00"s;
  // 34 header bytes, a 2-byte slot holding 0, 6 bytes of title and the filler make 43, which is
  // 0x2B, the group size. The 20 whole words other than the checksum add up to 0x7335 modulo
  // 65536, and 0x10000 - 0x7335 = 0x8CCB, so with the checksum the sum is 0.
  ASSERT_EQ(expected.size(), 43u);
  EXPECT_EQ(c.grp, expected);
}

// Only a "[Group Info]" line, in any letter case, makes a text a GRI file; any other text would
// replace the group with an empty or a made-up one, so it changes nothing and draws no warnings.
TEST(ConformanceCreate, TextWithoutAGroupSectionIsNoGriFile) {
  struct Case {
    const char* what;
    std::string gri;
  };
  // The line with a trailing blank fails because a section name is the line without its first and
  // last character, which gives "Group Info]". In the last case Ctrl-Z ends the text before the
  // section is reached.
  const Case cases[] = {
      {"an empty file", ""},
      {"comments and empty lines", crlf({";", "; Source File <MAIN.GRP>", ""})},
      {"items and keys only", crlf({"PRGName=Main", "[File Manager]", "Command=WINFILE.EXE"})},
      {"a blank after the group section's bracket", crlf({"[Group Info] ", "PRGName=Main"})},
      {"the group section after a Ctrl-Z", "[A]\r\n\x1A[Group Info]\r\n"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    writeBytes(dir / "main.grp", "old group");
    writeBytes(dir / "main.gri", c.gri);
    const RunResult run = runTavlin(dir.path(), {"/c", "main.grp", "main.gri"});
    EXPECT_EQ(run.output, kBanner + "Can't read GRI-File <main.gri>: no [Group Info] section\n")
        << c.what;
    EXPECT_EQ(run.exitCode, 4) << c.what;
    EXPECT_EQ(readBytes(dir / "main.grp"), "old group") << c.what;
    EXPECT_FALSE(fs::exists(dir / "main.grb")) << c.what;
  }
  TemporaryDirectory dir;
  const Created lowerCase = create(dir, crlf({"[group info]"}));
  EXPECT_EQ(lowerCase.run.output, kBanner + "10");
  GroupImage e = createdHeader({.groupSize = 38});
  e.addWord(0).addText("").addZeros(1);
  EXPECT_EQ(lowerCase.grp, e.sealed());
}

/// Three items with every kind of tag, keys in mixed case, tags out of their written order.
std::string toolsGri() {
  // Several values differ between text and file: 70000 wraps to 70000 - 65536 = 4464, -1 becomes
  // 0xFFFF, and the missing lower right corner is worked out from three items. "ICONFILE=" gives
  // an icon file with an empty text, "path=" a path tag with an empty text. In Calc neither "01"
  // nor a shortcut of 0 leads to a tag.
  return crlf({"; a hand-written group",
               "[Group Info]",
               "Display=sw_showmaximized",
               "UpperLeftX=10",
               "UpperLeftY=-1",
               "PosX=70000",
               "PosY=+5",
               "PRGName=Tools",
               "[Editor]",
               "Command=EDIT.COM",
               "ICONFILE=",
               "iconposx=16",
               "IconPosY=-2",
               "ICONNR=3",
               "Path=C:\\DOS",
               "minimized=1",
               "SHORTCUT=1601",
               "[Calc]",
               "command=CALC.EXE",
               "Minimized=01",
               "ShortCut=0",
               "[Term]",
               "path=",
               "Shortcut=-1"});
}

/// The group that toolsGri() describes, byte by byte.
std::string toolsGroup() {
  GroupImage e = createdHeader({.groupSize = 156,
                                .show = 3,
                                .left = 10,
                                .top = 0xFFFF,
                                .right = 240,
                                .bottom = 93,
                                .minX = 4464,
                                .minY = 5,
                                .nameOffset = 40,
                                .itemCount = 3});
  // The title at 40 takes 6 bytes and the filler one, so the first record starts at 47. The other
  // two start where the last text of the item before ends, at 88 and 126. A longer text shifts
  // every later offset, and the size checks in between show where the count went wrong.
  e.addWord(47).addWord(88).addWord(126).addText("Tools").addZeros(1);
  EXPECT_EQ(e.size(), 47u);
  // The record takes 24 bytes, 47 to 70, and its texts follow at 71, 78 and 87. The empty icon
  // file still takes its zero byte at 87, so its offset is not 0.
  e.addRecord(16, 0xFFFE, 3, 71, 78, 87).addText("Editor").addText("EDIT.COM").addText("");
  EXPECT_EQ(e.size(), 88u);
  e.addRecord(0, 0, 0, 112, 117, 0).addText("Calc").addText("CALC.EXE");
  EXPECT_EQ(e.size(), 126u);
  e.addRecord(0, 0, 0, 150, 155, 0).addText("Term").addText("");
  EXPECT_EQ(e.size(), 156u);
  e.addTag(0x8000, 0xFFFF, 10).addRaw("PMCC");
  // Tags go out in a set order, shortcut, run-minimized, path, whatever order the lines had:
  // Editor names its path first. Slot numbers count from 0, and Calc, slot 1, has no tag.
  e.addTag(0x8102, 0, 8)
      .addWord(1601)
      .addTag(0x8103, 0, 6)
      .addTag(0x8101, 0, 13)
      .addText("C:\\DOS");
  e.addTag(0x8102, 2, 8).addWord(0xFFFF).addTag(0x8101, 2, 7).addText("");
  e.addTag(0xFFFF, 0xFFFF, 0);
  EXPECT_EQ(e.size(), 214u);
  return e.sealed();
}

TEST(ConformanceCreate, TaggedGroupExactBytes) {
  TemporaryDirectory dir;
  const Created c = create(dir, toolsGri());
  EXPECT_EQ(c.run.output, kBanner + "10");
  EXPECT_EQ(c.run.exitCode, 0);
  EXPECT_EQ(c.grp, toolsGroup());
}

TEST(ConformanceRoundTrip, CreatedGroupDecompilesAndBuildsAgain) {
  TemporaryDirectory dir;
  writeBytes(dir / "main.grp", toolsGroup());
  const Decompiled d = decompile(dir, toolsGroup(), {"/d", "main.grp", "main.gri"});
  EXPECT_EQ(d.run.exitCode, 0);
  EXPECT_EQ(d.gri, griFile("main.grp", {"Display=SW_SHOWMAXIMIZED",
                                        "UpperLeftX=10",
                                        "UpperLeftY=-1",
                                        "LowerRightX=240",
                                        "LowerRightY=93",
                                        "PosX=4464",
                                        "PosY=5",
                                        "PRGName=Tools",
                                        "",
                                        "[Editor]",
                                        "Command=EDIT.COM",
                                        "IconFile=",
                                        "IconPosX=16",
                                        "IconPosY=-2",
                                        "IconNr=3",
                                        "ShortCut=1601",
                                        "Minimized=1",
                                        "Path=C:\\DOS",
                                        "",
                                        "[Calc]",
                                        "Command=CALC.EXE",
                                        "IconPosX=0",
                                        "IconPosY=0",
                                        "IconNr=0",
                                        "",
                                        "[Term]",
                                        "Command=",
                                        "IconPosX=0",
                                        "IconPosY=0",
                                        "IconNr=0",
                                        "ShortCut=65535",
                                        "Path="}));
  TemporaryDirectory again;
  // The text now gives the corner and 65535 outright and opens with comment lines, yet must lead
  // to the same bytes. This works only because an empty path or icon file is written as a line
  // with no value rather than left out.
  const Created c = create(again, readBytes(dir / "main.gri"));
  EXPECT_EQ(c.run.output, kBanner + "10");
  EXPECT_EQ(c.grp, toolsGroup());
}

TEST(ConformanceCreate, SectionsNameCommandsOrTitles) {
  // One text read both ways. With /s the section names the command, so the second item has no
  // title; without it the section names the title, so the first item has no command. The key that
  // does not fit the mode draws a warning but still takes effect: Command replaces C:\B.EXE, and
  // IconTitle replaces C:\APP.EXE.
  const std::string gri =
      crlf({"[Group Info]", "PRGName=S", "LowerRightX=100", "LowerRightY=50", "[C:\\APP.EXE]",
            "IconTitle=App", "[C:\\B.EXE]", "Command=C:\\C.EXE"});
  {
    TemporaryDirectory dir;
    const Created c = create(dir, gri, true);
    EXPECT_EQ(c.run.output, kBanner + "Key <Command> found, but /s command in commandline\n10");
    EXPECT_EQ(c.run.exitCode, 0);
    GroupImage e = createdHeader(
        {.groupSize = 114, .right = 100, .bottom = 50, .nameOffset = 38, .itemCount = 2});
    e.addWord(41).addWord(80).addText("S").addZeros(1);
    e.addRecord(0, 0, 0, 65, 69, 0).addText("App").addText("C:\\APP.EXE");
    e.addRecord(0, 0, 0, 104, 105, 0).addText("").addText("C:\\C.EXE");  // no title: an empty one
    EXPECT_EQ(e.size(), 114u);
    EXPECT_EQ(c.grp, e.sealed());
  }
  {
    TemporaryDirectory dir;
    const Created c = create(dir, gri, false);
    EXPECT_EQ(c.run.output,
              kBanner + "Key <IconTitle found>, but no /s command in commandline\n10");
    EXPECT_EQ(c.run.exitCode, 0);
    GroupImage e = createdHeader(
        {.groupSize = 112, .right = 100, .bottom = 50, .nameOffset = 38, .itemCount = 2});
    e.addWord(41).addWord(70).addText("S").addZeros(1);
    e.addRecord(0, 0, 0, 65, 69, 0).addText("App").addText("");  // no command: an empty one
    e.addRecord(0, 0, 0, 94, 103, 0).addText("C:\\B.EXE").addText("C:\\C.EXE");
    EXPECT_EQ(e.size(), 112u);
    EXPECT_EQ(c.grp, e.sealed());
  }
}

// Section lines lose their first and last character whatever they are, keys are taken
// literally, and every key that is not known draws its warning in the order of the lines.
TEST(ConformanceCreate, SectionNamesKeysAndWarnings) {
  TemporaryDirectory dir;
  // "[Name" becomes the item "Nam". "[Group Info] " with its blank is an item too, renamed T by
  // IconTitle, and "[]" is one with an empty title. "[GROUP INFO]" then leads back to the header,
  // so PosX counts there and IconNr and Command do not. A value starts after the first equals
  // sign, which leaves "a=b" as the title. An empty line and one that begins with a semicolon are
  // passed over, but blanks in front make either one a key.
  const Created c = create(dir, crlf({"[group info]",
                                      "UpperLeftX =5",
                                      " PRGName=Blank",
                                      "PRGName=a=b",
                                      "Display=SW_BOGUS",
                                      "NoEquals",
                                      "",
                                      ";comment",
                                      " ;not a comment",
                                      "[Name",
                                      "Bogus=1",
                                      "   ",
                                      "PRGName=x",
                                      "Command",
                                      "[Group Info] ",
                                      "IconTitle=T",
                                      "[]",
                                      "[GROUP INFO]",
                                      "PosX=9",
                                      "IconNr=5",
                                      "Command=x"}));
  EXPECT_EQ(c.run.output, kBanner +
                              "Invalid key found in header <UpperLeftX >\n"
                              "Invalid key found in header < PRGName>\n"
                              "Invalid Display=<SW_BOGUS> in header\n"
                              "Invalid key found in header <NoEquals>\n"
                              "Invalid key found in header < ;not a comment>\n"
                              "Invalid key found in Icon <Bogus>\n"
                              "Invalid key found in Icon <   >\n"
                              "Invalid key found in Icon <PRGName>\n"
                              "Key <IconTitle found>, but no /s command in commandline\n"
                              "Invalid key found in header <IconNr>\n"
                              "Invalid key found in header <Command>\n"
                              "10");
  EXPECT_EQ(c.run.exitCode, 0);
  GroupImage e = createdHeader(
      {.groupSize = 127, .right = 240, .bottom = 93, .minX = 9, .nameOffset = 40, .itemCount = 3});
  // Three slots put the title at 40; with its 4 bytes and the filler the first record is at 45,
  // and the items take 29, 27 and 26 bytes up to 127.
  e.addWord(45).addWord(74).addWord(101).addText("a=b").addZeros(1);
  e.addRecord(0, 0, 0, 69, 73, 0).addText("Nam").addText("");
  e.addRecord(0, 0, 0, 98, 100, 0).addText("T").addText("");
  e.addRecord(0, 0, 0, 125, 126, 0).addText("").addText("");
  EXPECT_EQ(e.size(), 127u);
  EXPECT_EQ(c.grp, e.sealed());
}

TEST(ConformanceCreate, NumbersAreTakenModulo65536) {
  struct Case {
    const char* value;
    std::uint16_t word;
  };
  // Reading skips blanks and tabs in front, takes one sign and stops at the first character that
  // is no digit, so "12abc" is 12 and "0x10" is 0. The result wraps: -65537 + 65536 = -1, stored
  // as 0xFFFF. The long number is 10^20 + 5, and 10^20 is a multiple of 65536, which leaves 5.
  const Case cases[] = {
      {"42", 42},         {" 42", 42},     {"\t42", 42},
      {"+7", 7},          {"-1", 0xFFFF},  {"65535", 0xFFFF},
      {"65536", 0},       {"70000", 4464}, {"-65537", 0xFFFF},
      {"-32768", 0x8000}, {"12abc", 12},   {"1 2", 1},
      {"abc", 0},         {"", 0},         {"- 3", 0},
      {"+-1", 0},         {"0x10", 0},     {"100000000000000000005", 5},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    const Created run = create(dir, crlf({"[Group Info]", "UpperLeftX="s + c.value}));
    EXPECT_EQ(run.run.output, kBanner + "10") << c.value;
    EXPECT_EQ(wordAt(run.grp, 10), c.word) << c.value;
  }
}

/// Group "" with one item "A" and no command; `tags` follow from groupSize 65 on.
std::string singleItemGroup(const std::string& tags) {
  GroupImage e = createdHeader({.groupSize = 65, .right = 80, .bottom = 93});
  // Title and filler at 36 and 37 put the record at 38, its texts at 62 and 64 and the tag area at
  // 38 + 24 + 2 + 1 = 65.
  e.addWord(38)
      .addText("")
      .addZeros(1)
      .addRecord(0, 0, 0, 62, 64, 0)
      .addText("A")
      .addText("")
      .addRaw(tags);
  return e.sealed();
}

TEST(ConformanceCreate, OnlyMinimizedOneSetsTheFlag) {
  struct Case {
    std::vector<std::string> lines;
    bool minimized;
  };
  // The value has to be the one character 1; "01" and "1 " would also read as the number 1 and
  // still do not count. The last line for an item wins, both ways round.
  const Case cases[] = {
      {{"Minimized=1"}, true},
      {{"MINIMIZED=1"}, true},
      {{"Minimized=01"}, false},
      {{"Minimized=1 "}, false},
      {{"Minimized= 1"}, false},
      {{"Minimized=0"}, false},
      {{"Minimized="}, false},
      {{"Minimized=true"}, false},
      {{"Minimized=2"}, false},
      {{"Minimized=1", "Minimized=0"}, false},
      {{"Minimized=0", "Minimized=1"}, true},
  };
  const std::string tagged = GroupImage()
                                 .addTag(0x8000, 0xFFFF, 10)
                                 .addRaw("PMCC")
                                 .addTag(0x8103, 0, 6)
                                 .addTag(0xFFFF, 0xFFFF, 0)
                                 .bytes();
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"[Group Info]", "[A]"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    TemporaryDirectory dir;
    const Created run = create(dir, crlf(lines));
    EXPECT_EQ(run.run.output, kBanner + "10") << c.lines.back();
    // Without a tag there is no tag area at all, not even the start and end tags, so the file ends
    // at 65.
    EXPECT_EQ(run.grp, singleItemGroup(c.minimized ? tagged : "")) << c.lines.back();
  }
}

TEST(ConformanceCreate, DisplayNamesInAnyCase) {
  struct Case {
    std::vector<std::string> lines;
    std::uint16_t show;
    std::string warnings;
  };
  const Case cases[] = {
      {{"Display=sw_hide"}, 0, ""},
      {{"DISPLAY=SW_SHOWNORMAL"}, 1, ""},
      {{"display=Sw_ShowMinimized"}, 2, ""},
      {{"display=sw_showmaximized"}, 3, ""},
      {{"Display=SW_SHOWNOACTIVATE"}, 4, ""},
      {{"dIsPlAy=sw_show"}, 5, ""},
      {{"Display=SW_MINIMIZE"}, 6, ""},
      {{"Display=SW_SHOWMINNOACTIVATE"}, 7, ""},
      {{"Display=sw_showna"}, 8, ""},
      {{"Display=SW_RESTORE"}, 9, ""},
      {{"Display=SW_HIDE", "Display=SW_RESTORE"}, 9, ""},
      {{"Display=SW_???????"},
       1,
       "Invalid Display=<SW_???????"
       "> in header\n"},
      {{"Display=SW_SHOW "}, 1, "Invalid Display=<SW_SHOW > in header\n"},
      {{"Display=3"}, 1, "Invalid Display=<3> in header\n"},
      {{"Display=SW_SHOW", "Display=bogus"}, 5, "Invalid Display=<bogus> in header\n"},
      {{"Display =SW_HIDE"}, 1, "Invalid key found in header <Display >\n"},
      {{"Display=%s%n"}, 1, "Invalid Display=<%s%n> in header\n"},
      {{"%s%n=1"}, 1, "Invalid key found in header <%s%n>\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"[Group Info]"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    TemporaryDirectory dir;
    const Created run = create(dir, crlf(lines));
    EXPECT_EQ(run.run.output, kBanner + c.warnings + "10") << c.lines.back();
    EXPECT_EQ(wordAt(run.grp, 8), c.show) << c.lines.back();
  }
}

// Lines are read in pieces of 254 characters: the rest of a longer line is a line of its own,
// and a line of exactly 254 characters leaves no rest.
TEST(ConformanceCreate, LongLinesAreReadIn254CharacterPieces) {
  const std::string x46(46, 'x');
  const std::string c246(246, 'c');
  TemporaryDirectory dir;
  // "PRGName=" and 246 letters fill 254 characters, so the other 46 letters arrive as a key of
  // their own and draw a warning. The UpperLeftX line is 11 + 242 + 1 = 254 long and leaves no
  // empty rest. After 8 + 246 characters of Command, the rest of that line is read as a Path key
  // and gives the item its path.
  const Created c = create(dir, crlf({"[Group Info]", "PRGName=" + std::string(246, 'x') + x46,
                                      "UpperLeftX=" + std::string(242, ' ') + "7", "[I]",
                                      "Command=" + c246 + "Path=C:\\X"}));
  EXPECT_EQ(c.run.output, kBanner + "Invalid key found in header <" + x46 + ">\n10");
  EXPECT_EQ(c.run.exitCode, 0);
  GroupImage e = createdHeader({.groupSize = 557, .left = 7, .right = 80, .bottom = 93});
  e.addWord(284).addText(std::string(246, 'x')).addZeros(1);
  e.addRecord(0, 0, 0, 308, 310, 0).addText("I").addText(c246);
  EXPECT_EQ(e.size(), 557u);
  e.addTag(0x8000, 0xFFFF, 10)
      .addRaw("PMCC")
      .addTag(0x8101, 0, 11)
      .addText("C:\\X")
      .addTag(0xFFFF, 0xFFFF, 0);
  EXPECT_EQ(c.grp, e.sealed());
}

TEST(ConformanceCreate, LoneLineFeedsAndCtrlZ) {
  TemporaryDirectory dir;
  // A line feed alone ends a line just as CR LF does. Ctrl-Z ends the text, so [B] never becomes
  // an item, and one slot is expected.
  const Created c = create(dir, "[Group Info]\nPRGName=Z\n[A]\r\nShortCut=5\n\x1a[B]\r\n");
  EXPECT_EQ(c.run.output, kBanner + "10");
  GroupImage e = createdHeader({.groupSize = 66, .right = 80, .bottom = 93});
  e.addWord(39).addText("Z").addZeros(1).addRecord(0, 0, 0, 63, 65, 0).addText("A").addText("");
  EXPECT_EQ(e.size(), 66u);
  e.addTag(0x8000, 0xFFFF, 10)
      .addRaw("PMCC")
      .addTag(0x8102, 0, 8)
      .addWord(5)
      .addTag(0xFFFF, 0xFFFF, 0);
  EXPECT_EQ(c.grp, e.sealed());
}

TEST(ConformanceCreate, LastLineWithoutLineEnd) {
  TemporaryDirectory dir;
  const Created c = create(dir, "[Group Info]\r\nPRGName=Z");
  EXPECT_EQ(c.run.output, kBanner + "10");
  GroupImage e = createdHeader({.groupSize = 39});
  e.addWord(0).addText("Z").addZeros(1);
  EXPECT_EQ(c.grp, e.sealed());
}

TEST(ConformanceCreate, DefaultRectangleFromTheItemCount) {
  struct Case {
    int items;
    std::vector<std::string> header;
    std::uint16_t right;
    std::uint16_t bottom;
  };
  // The width is 80 for each item up to 8, the height 93 * (items / 8 + 1) in whole numbers: 7
  // items give 560 by 93, 8 give 640 by 186, 84 give 640 by 11 * 93 = 1023. It is filled in only
  // when there are items and both corner words are 0 after wrapping, so 65536 counts as not set,
  // while a single value of 7 leaves the other at 0.
  const Case cases[] = {
      {1, {}, 80, 93},
      {5, {}, 400, 93},
      {7, {}, 560, 93},
      {8, {}, 640, 186},
      {9, {}, 640, 186},
      {12, {}, 640, 186},
      {15, {}, 640, 186},
      {16, {}, 640, 279},
      {23, {}, 640, 279},
      {84, {}, 640, 1023},
      {5, {"LowerRightX=0", "LowerRightY=0"}, 400, 93},
      {5, {"LowerRightX=65536"}, 400, 93},
      {5, {"UpperLeftX=3", "UpperLeftY=4"}, 400, 93},
      {5, {"LowerRightX=7"}, 7, 0},
      {5, {"LowerRightY=9"}, 0, 9},
      {0, {}, 0, 0},
      {0, {"LowerRightX=50", "LowerRightY=60"}, 50, 60},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"[Group Info]"};
    lines.insert(lines.end(), c.header.begin(), c.header.end());
    for (int i = 0; i < c.items; ++i) {
      lines.push_back("[I" + std::to_string(i) + "]");
    }
    const std::string what =
        std::to_string(c.items) + " items, " + std::to_string(c.header.size()) + " header lines";
    TemporaryDirectory dir;
    const Created run = create(dir, crlf(lines));
    EXPECT_EQ(run.run.output, kBanner + "10") << what;
    EXPECT_EQ(wordAt(run.grp, 14), c.right) << what;
    EXPECT_EQ(wordAt(run.grp, 16), c.bottom) << what;
    EXPECT_EQ(wordAt(run.grp, 32), std::max(c.items, 1)) << what;
  }
}

TEST(ConformanceCreate, BackupKeepsTheOldestGroup) {
  const std::string one = crlf({"[Group Info]", "PRGName=One", "[Item]", "Path=C:\\A\\LONG\\PATH"});
  const std::string two = crlf({"[Group Info]", "PRGName=Two"});
  {
    TemporaryDirectory dir;
    writeBytes(dir / "main.grp", "oldest group");
    Created c = create(dir, one);
    EXPECT_EQ(c.run.output, kBanner + "10");
    EXPECT_EQ(readBytes(dir / "main.grb"), "oldest group");
    EXPECT_EQ(c.grp.substr(36, 4), "One\0"s);
    c = create(dir, two);
    EXPECT_EQ(c.run.output, kBanner + "10");
    EXPECT_EQ(c.run.exitCode, 0);
    // The second run finds a backup and leaves it, so main.grb holds the file from before the
    // first run, not the group that the first run made.
    EXPECT_EQ(readBytes(dir / "main.grb"), "oldest group");
    EXPECT_EQ(c.grp.substr(36, 4), "Two\0"s);
    // The size is 34 + 2 + 4 + 1 = 41. A file written over without being cut would keep the tail
    // of the group before, which was longer through its item and path.
    EXPECT_EQ(c.grp.size(), 41u);  // the longer group before it is gone
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"main.grb", "main.gri", "main.grp"}));
  }
  struct Case {
    const char* grp;
    const char* backup;
  };
  // The backup name is the group's name with its last character replaced by a lower-case b, not a
  // changed extension, so "group" becomes "groub".
  for (const Case& c : {Case{"MAIN.GRP", "MAIN.GRb"}, Case{"group", "groub"}}) {
    TemporaryDirectory dir;
    writeBytes(dir / c.grp, "old");
    writeBytes(dir / "main.gri", one);
    const RunResult run = runTavlin(dir.path(), {"/c", c.grp, "main.gri"});
    EXPECT_EQ(run.output, kBanner + "10") << c.grp;
    std::vector<std::string> expected = {c.backup, c.grp, "main.gri"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(dir), expected) << c.grp;
    EXPECT_EQ(readBytes(dir / c.backup), "old") << c.grp;
  }
  {
    TemporaryDirectory dir;
    const Created c = create(dir, one);
    EXPECT_EQ(c.run.output, kBanner + "10");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"main.gri", "main.grp"}));
  }
}

TEST(ConformanceCreate, KeyLinesBeforeTheFirstSectionAreIgnored) {
  TemporaryDirectory dir;
  const Created c = create(dir, crlf({"PRGName=Stray", "ShortCut=5", "[Group Info]", "PosX=1"}));
  EXPECT_EQ(c.run.exitCode, 0);
  EXPECT_EQ(c.run.output.substr(0, kBanner.size()), kBanner);
  // The wording of the warning is left open; only the banner before it and the 10 after it are
  // fixed.
  EXPECT_NE(c.run.output, kBanner + "10");  // a warning is due
  EXPECT_EQ(c.run.output.substr(c.run.output.size() - 2), "10");
  GroupImage e = createdHeader({.groupSize = 38, .minX = 1});
  e.addWord(0).addText("").addZeros(1);
  EXPECT_EQ(c.grp, e.sealed());
}

/// GRI text of `count` items, each with a title, command, icon file and path as long as
/// `length`-character lines allow.
std::string bigItems(int count, std::size_t length) {
  std::vector<std::string> lines = {"[Group Info]"};
  for (int i = 0; i < count; ++i) {
    // The values are sized so that each line has exactly length characters: for 254 that is 1 +
    // 252 + 1, then 8 + 246, 9 + 245 and 5 + 249. At 254 no line leaves a rest to be read as
    // another key.
    lines.push_back(concat({"[", std::string(length - 2, 'T'), "]"}));
    lines.push_back(concat({"Command=", std::string(length - 8, 'c')}));
    lines.push_back(concat({"IconFile=", std::string(length - 9, 'i')}));
    lines.push_back(concat({"Path=", std::string(length - 5, 'p')}));
  }
  return crlf(lines);
}

// Refused groups and files that cannot be read or written leave the old group where it was.
TEST(ConformanceCreate, FailuresKeepTheOldGroup) {
  struct Case {
    const char* what;
    std::string gri;  ///< empty: there is no GRI file
    std::string message;
    int exitCode;
  };
  // The default rectangle test creates a group of 84 such small items, so 85 is one over the
  // limit.
  std::string items85 = "[Group Info]\r\n";
  for (int i = 0; i < 85; ++i) {
    items85 += "[a]\r\n";
  }
  // 65537 is 1 modulo 65536, so a count kept in 16 bits would look like a group of one item.
  std::string items65537 = "[Group Info]\r\n";
  for (int i = 0; i < 65537; ++i) {
    items65537 += "[a]\r\n";
  }
  // 70 items stay under the item limit, but at 1026 bytes each they need 71820 bytes, more than
  // the 65535 a group may have.
  const Case cases[] = {
      {"no GRI file", "", "Can't open GRI-File\n", 4},
      {"85 items", items85, "Not enough memory to create GRP file\n", 1},
      {"65537 items", items65537, "Not enough memory to create GRP file\n", 1},
      {"70 long items past 65535 bytes", bigItems(70, 254),
       "Not enough memory to create GRP file\n", 1},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    writeBytes(dir / "main.grp", "old group");
    if (!c.gri.empty()) {
      writeBytes(dir / "main.gri", c.gri);
    }
    const RunResult run = runTavlin(dir.path(), {"/c", "main.grp", "main.gri"});
    EXPECT_EQ(run.output, kBanner + c.message) << c.what;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(readBytes(dir / "main.grp"), "old group") << c.what;
    // No backup means that the group was refused before the old file was moved.
    EXPECT_FALSE(fs::exists(dir / "main.grb")) << c.what;
  }
}

// The largest group there can be is 65535 bytes long; one byte more is refused.
TEST(ConformanceCreate, GroupOfExactly65535Bytes) {
  // 63 items of 1026 bytes each (record, three texts, path tag), the start and end tags, the
  // header, 64 slots and the empty title leave 717 bytes for a last item without a path.
  for (const std::size_t iconFile : {std::size_t{192}, std::size_t{193}}) {
    // The last item takes 24 + 253 + 247 bytes and its icon file text with a zero byte: 192
    // letters make 717 and the group 65535, 193 make it 65536. Everything else needs 63 * 1026 +
    // 34 + 128 + 2 + 16 = 64818 bytes.
    const std::string gri =
        bigItems(63, 254) + crlf({concat({"[", std::string(252, 'T'), "]"}),
                                  concat({"Command=", std::string(246, 'c')}),
                                  concat({"IconFile=", std::string(iconFile, 'i')})});
    TemporaryDirectory dir;
    writeBytes(dir / "main.grp", "old group");
    const Created c = create(dir, gri);
    if (iconFile == 192) {
      EXPECT_EQ(c.run.output, kBanner + "10");
      EXPECT_EQ(c.run.exitCode, 0);
      EXPECT_EQ(c.grp.size(), 65535u);
      // The group size stops where the tags begin: 16 bytes for the start and end tags and 63 path
      // tags of 6 + 250 = 256 bytes come off, which leaves 49391.
      EXPECT_EQ(wordAt(c.grp, 6), 65535 - 16 - 63 * 256);
      EXPECT_EQ(wordAt(c.grp, 32), 64);
    } else {
      EXPECT_EQ(c.run.output, kBanner + "Not enough memory to create GRP file\n");
      EXPECT_EQ(c.run.exitCode, 1);
      EXPECT_EQ(c.grp, "old group");
      EXPECT_FALSE(fs::exists(dir / "main.grb"));
    }
  }
}

// Texts are bytes: characters above 127 go both ways unchanged.
TEST(ConformanceRoundTrip, HighBytesPassUnchanged) {
  TemporaryDirectory dir;
  // 0xFF is the telling byte: as a signed char it is -1, the usual value of EOF, so a reader that
  // mixes the two would stop in the section line.
  const Created c =
      create(dir, crlf({"[Group Info]", "PRGName=Gr\x81ppe", "[\xe4\xff]", "Command=\xff.exe"}));
  EXPECT_EQ(c.run.output, kBanner + "10");
  GroupImage e = createdHeader({.groupSize = 77, .right = 80, .bottom = 93});
  e.addWord(44)
      .addText("Gr\x81ppe")
      .addZeros(1)
      .addRecord(0, 0, 0, 68, 71, 0)
      .addText("\xe4\xff")
      .addText("\xff.exe");
  EXPECT_EQ(e.size(), 77u);
  EXPECT_EQ(c.grp, e.sealed());
  const Decompiled d = decompile(dir, c.grp, {"/d", "main.grp", "main.gri"});
  EXPECT_EQ(d.gri, griFile("main.grp", {"Display=SW_SHOWNORMAL", "UpperLeftX=0", "UpperLeftY=0",
                                        "LowerRightX=80", "LowerRightY=93", "PosX=21", "PosY=14",
                                        "PRGName=Gr\x81ppe", "", "[\xe4\xff]", "Command=\xff.exe",
                                        "IconPosX=0", "IconPosY=0", "IconNr=0"}));
}

// A GRI file that opens but cannot be read (a folder on this host) is no empty GRI file: the old
// group stays as it was.
TEST(ConformanceCreate, UnreadableGriFileChangesNothing) {
  TemporaryDirectory dir;
  writeBytes(dir / "main.grp", "old group");
  fs::create_directory(dir / "main.gri");
  const RunResult run = runTavlin(dir.path(), {"/c", "main.grp", "main.gri"});
  EXPECT_EQ(run.exitCode, 4) << run.output;
  // Hosts differ: some refuse to open a folder, others open it and fail the first read. Either
  // message will do, but both mean exit code 4 and an untouched group.
  EXPECT_TRUE(run.output == kBanner + "Can't open GRI-File\n" ||
              run.output.starts_with(kBanner + "Can't read GRI-File <main.gri>"))
      << run.output;
  EXPECT_EQ(readBytes(dir / "main.grp"), "old group");
  EXPECT_FALSE(fs::exists(dir / "main.grb"));
}

// A GRP file that opens but yields no header bytes (a folder on this host) is a header that
// could not be read, or one that could not be opened: the GRI file stays as it was.
TEST(ConformanceDecompile, UnreadableGrpFileIsAHeaderFailure) {
  TemporaryDirectory dir;
  fs::create_directory(dir / "main.grp");
  writeBytes(dir / "main.gri", "keep me\r\n");
  const RunResult run = runTavlin(dir.path(), {"/d", "main.grp", "main.gri"});
  EXPECT_TRUE(run.exitCode == 4 || run.exitCode == 5) << run.exitCode;
  EXPECT_TRUE(run.output == kBanner + "Can't open inputfile <main.grp>\n" ||
              run.output == kBanner + "Inputfile error reading GRP Header\n")
      << run.output;
  EXPECT_EQ(readBytes(dir / "main.gri"), "keep me\r\n");
}

TEST(ConformanceCreate, GrpFileThatCannotBeCreated) {
  const std::string gri = crlf({"[Group Info]", "PRGName=G"});
  {
    TemporaryDirectory dir;
    writeBytes(dir / "main.gri", gri);
    const RunResult run = runTavlin(dir.path(), {"/c", "nodir/x.grp", "main.gri"});
    EXPECT_EQ(run.output, kBanner + "Can't create outfile <nodir/x.grp>\n");
    EXPECT_EQ(run.exitCode, 2);
  }
  {
    // A folder of the group's name whose backup name is taken: neither rename nor create works.
    TemporaryDirectory dir;
    writeBytes(dir / "main.gri", gri);
    fs::create_directory(dir / "x.grp");
    // The backup name has to be taken; otherwise the folder could be renamed to x.grb and x.grp
    // created in its place.
    writeBytes(dir / "x.grb", "older");
    const RunResult run = runTavlin(dir.path(), {"/c", "x.grp", "main.gri"});
    EXPECT_EQ(run.output, kBanner + "Can't create outfile <x.grp>\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(readBytes(dir / "x.grb"), "older");
    EXPECT_TRUE(fs::is_directory(dir / "x.grp"));
  }
}

// Memory that runs out while the items are read ends the run with exit code 1 before any file
// is touched. (The sanitizers reserve more address space than the cap allows.)
TEST(ConformanceCreate, MemoryRunningOutChangesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address space cap does not fit the sanitizers";
#else
  TemporaryDirectory dir;
  writeBytes(dir / "main.grp", "old group");
  std::string gri = "[Group Info]\r\n";
  gri.reserve(2'000'000 * 5);
  for (int i = 0; i < 2'000'000; ++i) {
    gri += "[a]\r\n";
  }
  writeBytes(dir / "main.gri", gri);
  // The cap is 200 MiB. The text is about 10 MB and fits, but two million items need not: where
  // memory gives out decides which of the three messages appears. If it lasted, the item count
  // would be refused with the same exit code.
  const RunResult run = runTavlin(dir.path(), {"/c", "main.grp", "main.gri"}, 200u << 20);
  EXPECT_EQ(run.exitCode, 1);
  const std::set<std::string> allowed = {kBanner + "Not enough memory", kBanner + "Out of memory\n",
                                         kBanner + "Not enough memory to create GRP file\n"};
  EXPECT_EQ(allowed.count(run.output), 1u) << run.output;
  EXPECT_EQ(readBytes(dir / "main.grp"), "old group");
  EXPECT_FALSE(fs::exists(dir / "main.grb"));
#endif
}

}  // namespace
}  // namespace tavlin::test
