/*
 * Feeds GRI text held in strings to the reader and checks the group, the console output and the
 * way the run ends. `read` covers runs that return, while `readWith` takes full options and turns
 * a ProgramExit into an exit code that can be compared. The two helpers build fresh streams for
 * each call, so the tests share no state and can run in any order. Warnings wait for a "[Group
 * Info]" line, so a text whose warnings or strict errors are to be seen must contain one, even
 * after the faulty line; conversion errors need none.
 */
#include "gri_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "testing/tavlin_run.h"

namespace tavlin {
namespace {

// What a returning read gives. `warnings` is empty when nothing was wrong, but also when the text
// had no group section to release the warnings held back.
struct ReadResult {
  GroupInfo group;
  std::string warnings;
};

// Uses the overload without GriOptions, so strictness and a code page cannot be chosen here. A
// ProgramExit is not caught and leaves through the calling test; use `readWith` for a text that
// may end the run.
ReadResult read(const std::string& text, bool commandSections = false) {
  std::istringstream in(text);
  std::ostringstream console;
  GroupInfo group = readGroupInfo(in, commandSections, console);
  return {std::move(group), console.str()};
}

/// What a read with `options` showed and how it ended: `exitCode` 0 when it returned.
struct OptionsResult {
  GroupInfo group;
  std::string console;
  int exitCode = 0;
};

// Takes the options by value because it overwrites `name`: error lines begin with "GRI-File
// <a.gri>" whatever the caller had set.
OptionsResult readWith(const std::string& text, GriOptions options) {
  options.name = "a.gri";
  std::istringstream in(text);
  // Declared outside the `try` so that the lines written before the run ended can still be read in
  // the handler.
  std::ostringstream console;
  try {
    GroupInfo group = readGroupInfo(in, options, console);
    return {std::move(group), console.str(), 0};
  } catch (const ProgramExit& exit) {
    // The group being read is lost with the exception and an empty one takes its place, so check
    // `exitCode` before relying on the fields of `group`.
    return {GroupInfo{}, console.str(), exit.code};
  }
}

// Wrapping must hold for values beyond 64 bits too. 70000 - 65536 is 4464, and -1 wraps to 0xFFFF.
// 65536 divides 10^16, so only the last 16 digits of a long number count: twenty nines are 10^20 -
// 1 and give 0xFFFF. In "- 5" the blank after the sign ends the number before any digit, hence 0.
TEST(GriNumber, TakesSignAndDigitsModulo65536) {
  struct Case {
    const char* value;
    std::uint16_t number;
  };
  // The first entry must spell out `Case`: the element type of the list is deduced from it, and
  // the plain braced entries then convert to that type.
  for (auto [value, number] : {Case{"12", 12},
                               {"  \t+12x", 12},
                               {"-1", 0xFFFF},
                               {"65535", 0xFFFF},
                               {"65536", 0},
                               {"70000", 4464},
                               {"-32768", 0x8000},
                               {"abc", 0},
                               {"", 0},
                               {"- 5", 0},
                               {"99999999999999999999", 0xFFFF},
                               {"12345678901234567890123", 17611},
                               {"007", 7}}) {
    EXPECT_EQ(griNumber(value), number) << value;
  }
}

// A header line alone makes a complete group. Keys that are absent leave fixed defaults, which are
// not all zero: show command 1 and minimized position 21, 14.
TEST(GriReader, DefaultsForAGroupThatNamesNothing) {
  const ReadResult result = read("[Group Info]\r\n");
  const GroupInfo& group = result.group;
  EXPECT_EQ(group.showCommand, 1);
  EXPECT_EQ(group.normalLeft, 0);
  EXPECT_EQ(group.normalRight, 0);
  EXPECT_EQ(group.minimizedX, 21);
  EXPECT_EQ(group.minimizedY, 14);
  EXPECT_EQ(group.title, "");
  EXPECT_TRUE(group.items.empty());
  EXPECT_EQ(result.warnings, "");
}

// Numbers pass through 16 bits and positions come back signed, so LOWERRIGHTY=65535 is read as -1,
// just as "-2" stays -2. The show-command name is matched ignoring case as well, and
// sw_showmaximized gives 3.
TEST(GriReader, KeysInAnyCaseSetEveryField) {
  const ReadResult result = read(
      "[group info]\r\n"
      "display=sw_showmaximized\r\n"
      "UPPERLEFTX=1\r\nupperlefty=-2\r\nLowerRightX=300\r\nLOWERRIGHTY=65535\r\n"
      "posx=7\r\nPOSY=8\r\nprgname=My Group\r\n"
      "[Editor]\r\n"
      "COMMAND=edit.com a.txt\r\niconfile=EDIT.ICO\r\nIconPosx=-5\r\nICONPOSY=6\r\n"
      "iconnr=3\r\nminimized=1\r\nshortcut=1601\r\npath=C:\\DOS\r\n");
  EXPECT_EQ(result.warnings, "");
  const GroupInfo& group = result.group;
  EXPECT_EQ(group.showCommand, 3);
  EXPECT_EQ(group.normalLeft, 1);
  EXPECT_EQ(group.normalTop, -2);
  EXPECT_EQ(group.normalRight, 300);
  EXPECT_EQ(group.normalBottom, -1);
  EXPECT_EQ(group.minimizedX, 7);
  EXPECT_EQ(group.minimizedY, 8);
  EXPECT_EQ(group.title, "My Group");
  // ASSERT rather than EXPECT, because the next line indexes the vector and would be undefined on
  // an empty one.
  ASSERT_EQ(group.items.size(), 1u);
  const GroupItem& item = group.items[0];
  EXPECT_EQ(item.title, "Editor");
  EXPECT_EQ(item.command, "edit.com a.txt");
  EXPECT_EQ(item.iconFile, "EDIT.ICO");
  EXPECT_EQ(item.iconX, -5);
  EXPECT_EQ(item.iconY, 6);
  EXPECT_EQ(item.iconIndex, 3);
  EXPECT_TRUE(item.runMinimized);
  EXPECT_EQ(item.hotKey, 1601);
  EXPECT_EQ(item.workingDir, "C:\\DOS");
}

// The value is compared as text and does not follow the number rule of `griNumber`, under which
// "01", "1 " and " 1" would all count as 1.
TEST(GriReader, MinimizedOnlyForExactlyOne) {
  struct Case {
    const char* value;
    bool minimized;
  };
  for (auto [value, minimized] :
       {Case{"1", true}, {"01", false}, {"1 ", false}, {" 1", false}, {"", false}, {"2", false}}) {
    const ReadResult result = read(std::string("[A]\nMinimized=") + value + "\n");
    EXPECT_EQ(result.group.items.at(0).runMinimized, minimized) << '"' << value << '"';
  }
  // A later line takes the flag back.
  EXPECT_FALSE(read("[A]\nMinimized=1\nMinimized=0\n").group.items.at(0).runMinimized);
}

// The last character is dropped whatever it is. In "[Group Info] " that is the blank, leaving
// "Group Info]", which is an item and not the header; "[Name" loses its "e", and a lone "[" gives
// an empty title. Only "[GROUP INFO]" is the header here, so five section lines make four items.
TEST(GriReader, SectionNameIsTheLineWithoutItsFirstAndLastCharacter) {
  const ReadResult result = read("[Group Info] \n[Name\n[\n[[x]]\n[GROUP INFO]\nPRGName=G\n");
  EXPECT_EQ(result.warnings, "");
  ASSERT_EQ(result.group.items.size(), 4u);
  EXPECT_EQ(result.group.items[0].title, "Group Info]");
  EXPECT_EQ(result.group.items[1].title, "Nam");
  EXPECT_EQ(result.group.items[2].title, "");
  EXPECT_EQ(result.group.items[3].title, "[x]");
  EXPECT_EQ(result.group.title, "G");
}

// With `commandSections` the bracketed text becomes the command and IconTitle supplies the title;
// without it the bracketed text is a title that IconTitle replaces. A field no line has set stays
// `nullopt`, which differs from an empty string.
TEST(GriReader, CommandSectionsNameItemsByCommandLine) {
  const ReadResult plain = read("[notepad.exe]\nIconTitle=Notepad\n");
  EXPECT_EQ(plain.group.items.at(0).title, "Notepad");
  EXPECT_EQ(plain.group.items.at(0).command, std::nullopt);

  const ReadResult sections = read("[notepad.exe]\n[calc.exe]\nIconTitle=Calculator\n", true);
  ASSERT_EQ(sections.group.items.size(), 2u);
  EXPECT_EQ(sections.group.items[0].command, "notepad.exe");
  EXPECT_EQ(sections.group.items[0].title, std::nullopt);
  EXPECT_EQ(sections.group.items[1].command, "calc.exe");
  EXPECT_EQ(sections.group.items[1].title, "Calculator");
  EXPECT_EQ(sections.warnings, "");
}

TEST(GriReader, WarnsAndGoesOnWithTheNextLine) {
  struct Case {
    const char* what;
    std::string text;
    bool commandSections;
    std::string warnings;
  };
  // A key is everything before the equals sign, or the whole line if there is none, and it is
  // matched with its blanks. "UpperLeftX " is therefore unknown, as is the value "SW_SHOW " for
  // Display. Which keys are known depends on the current section: Command is refused in the header
  // and PosX in an item.
  const Case cases[] = {
      {"blank before the equals sign", "[Group Info]\nUpperLeftX =5\n", false,
       "Invalid key found in header <UpperLeftX >\n"},
      {"unknown header key, no equals sign", "[Group Info]\nFoo\n", false,
       "Invalid key found in header <Foo>\n"},
      {"an item key in the header", "[Group Info]\nCommand=x\n", false,
       "Invalid key found in header <Command>\n"},
      {"unknown show command", "[Group Info]\nDisplay=SW_NORMAL\nDisplay=SW_SHOW \n", false,
       "Invalid Display=<SW_NORMAL> in header\nInvalid Display=<SW_SHOW > in header\n"},
      {"unknown item key", "[Group Info]\n[A]\nWorkDir=C:\\\n", false,
       "Invalid key found in Icon <WorkDir>\n"},
      {"a header key in an item", "[Group Info]\n[A]\nPosX=1\n", false,
       "Invalid key found in Icon <PosX>\n"},
      {"leading blanks are no comment", "[Group Info]\n[A]\n ;note\n", false,
       "Invalid key found in Icon < ;note>\n"},
      {"Command under /s", "[Group Info]\n[a.exe]\nCommand=b.exe\n", true,
       "Key <Command> found, but /s command in commandline\n"},
      {"IconTitle without /s", "[Group Info]\n[A]\nIconTitle=B\n", false,
       "Key <IconTitle found>, but no /s command in commandline\n"},
      {"key before any section", "PRGName=x\n[Group Info]\n", false,
       "Key <PRGName> found before any section\n"},
      {"comments and empty lines are skipped", ";x\n\n[A]\n;Command=y\n", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.text, c.commandSections).warnings, c.warnings) << c.what;
  }
}

// A file that is no GRI file (WIN.INI, say) is refused as a whole, so nothing of it is shown;
// a GRI file gets its warnings, or under --strict its first error, in file order all the same.
TEST(GriReader, WarningsAndErrorsBeforeTheGroupSectionWaitForIt) {
  struct Case {
    const char* what;
    std::string text;
    bool hasGroupSection;
    std::string warnings;
    std::string strictError;  ///< empty: the strict read returns
  };
  // Texts without a group section expect no output in either mode, although several hold lines
  // that would be warned about. In the other two the mistake stands before the group line, and the
  // strict error must still give the line of the mistake, not that of the group line.
  const Case cases[] = {
      {"an INI file", "[windows]\nload=\nrun=\n[Desktop]\nPattern=(None)\n", false, "", ""},
      {"keys before any section", "Display=x\nfoo\n", false, "", ""},
      {"nothing", "", false, "", ""},
      {"a blank after the bracket names an item", "[Group Info] \nPRGName=x\n", false, "", ""},
      {"items first", "[A]\nBogus=1\n[group info]\nFoo=2\n", true,
       "Invalid key found in Icon <Bogus>\nInvalid key found in header <Foo>\n",
       "line 2: Invalid key found in Icon <Bogus> in [A]"},
      {"a key before any section", "PRGName=x\n\n[Group Info]\n", true,
       "Key <PRGName> found before any section\n",
       "line 1: Key <PRGName> found before any section"},
  };
  GriOptions strict;
  strict.strict = true;
  // Each text is read twice, plain and strict, so that holding back is checked for warnings and
  // for the error that replaces the first of them.
  for (const Case& c : cases) {
    const ReadResult plain = read(c.text);
    EXPECT_EQ(plain.group.hasGroupSection, c.hasGroupSection) << c.what;
    EXPECT_EQ(plain.warnings, c.warnings) << c.what;
    const OptionsResult strictRead = readWith(c.text, strict);
    if (c.strictError.empty()) {
      EXPECT_EQ(strictRead.exitCode, 0) << c.what;
      EXPECT_EQ(strictRead.console, "") << c.what;
      EXPECT_FALSE(strictRead.group.hasGroupSection) << c.what;
    } else {
      EXPECT_EQ(strictRead.exitCode, kExitBadText) << c.what;
      EXPECT_EQ(strictRead.console, "GRI-File <a.gri> " + c.strictError + "\n") << c.what;
    }
  }
  // A text the code page cannot take ends the run at once, after the warnings met before it.
  GriOptions utf8;
  // In UTF-8 the byte 0xE9 begins a three-byte character, and the line break after it cannot
  // continue one. Conversion therefore fails on the third line, before the group line is reached,
  // and the held warning must come out ahead of the error.
  utf8.codePage = 1252;
  const OptionsResult cut = readWith("[A]\nBogus=1\nPath=\xE9\n[Group Info]\n", utf8);
  EXPECT_EQ(cut.console,
            "Invalid key found in Icon <Bogus>\nGRI-File <a.gri> line 3: Not UTF-8 text in [A]\n");
  EXPECT_EQ(cut.exitCode, kExitBadText);
}

// A warning about a key that does not fit the section mode does not discard its value: Command
// under /s and IconTitle without it still replace what the section line set.
TEST(GriReader, WarnedValuesAreStillTakenAndLaterLinesReplaceEarlierOnes) {
  const ReadResult withS = read("[a.exe]\nCommand=b.exe\n", true);
  EXPECT_EQ(withS.group.items.at(0).command, "b.exe");
  const ReadResult withoutS = read("[A]\nIconTitle=B\n");
  EXPECT_EQ(withoutS.group.items.at(0).title, "B");

  // A second "[Group Info]" goes back to the same header instead of starting an item or a new
  // group, so "Two" replaces "One". ShortCut=0 is a value like any other and overwrites the 5.
  const ReadResult later = read(
      "[Group Info]\nPRGName=One\nDisplay=SW_HIDE\nDisplay=SW_BAD\n"
      "[A]\nCommand=x\nCommand=y\nShortCut=5\nShortCut=0\n[Group Info]\nPRGName=Two\n");
  EXPECT_EQ(later.group.title, "Two");
  EXPECT_EQ(later.group.showCommand, 0);  // an unknown name keeps the show command
  EXPECT_EQ(later.group.items.at(0).command, "y");
  EXPECT_EQ(later.group.items.at(0).hotKey, 0);
}

// Only the first equals sign separates key and value, so "Command= x = y " keeps its second sign
// and its outer blanks. "IconFile=" sets an empty string and does not leave the field unset.
TEST(GriReader, ValuesAreTakenAsWrittenAndCutWithTheirPiece) {
  // Longer than one piece can take: 249 characters fit after "Path=", and the 51 left over show up
  // in the warning as an unknown key.
  const std::string longPath(300, 'p');
  const ReadResult result =
      read("[Group Info]\n[A]\nCommand= x = y \nIconFile=\nPath=" + longPath + "\n");
  const GroupItem& item = result.group.items.at(0);
  EXPECT_EQ(item.command, " x = y ");
  EXPECT_EQ(item.iconFile, "");
  // The piece holds "Path=" and 249 characters; the rest is a key line of its own.
  EXPECT_EQ(item.workingDir, std::string(249, 'p'));
  EXPECT_EQ(result.warnings, "Invalid key found in Icon <" + std::string(51, 'p') + ">\n");
}

// The first 84 sections are kept, Item0 to Item83, and later ones do not push them out. Each of
// the 100000 sections has one Bogus line with an identical warning, so the total length of the
// output proves that none was skipped.
TEST(GriReader, KeepsNoMoreItemsThanAGroupHolds) {
  std::string text = "[Group Info]\nPRGName=Big\n";
  for (int i = 0; i < 100000; ++i) {
    text += "[Item" + std::to_string(i) + "]\nCommand=x.exe\nBogus=1\n";
  }
  const ReadResult result = read(text);
  EXPECT_TRUE(result.group.tooManyItems);
  EXPECT_EQ(result.group.items.size(), 84u);
  EXPECT_EQ(result.group.items.back().title, "Item83");
  // Lines of the items beyond are still read and warned about.
  EXPECT_EQ(result.warnings.size(),
            100000 * std::string("Invalid key found in Icon <Bogus>\n").size());
}

// Text that begins with digits is taken as a number, which is why "12abc" gives 12; other text is
// tried as a key combination. The key is in the low byte and the modifiers in the high one:
// Ctrl+Alt+D is 0x0644, the same value as the 1604 in the first entry. Text that is neither gives
// 0.
TEST(GriReader, ShortCutTakesANumberOrAReadableHotKey) {
  struct Case {
    const char* value;
    std::uint16_t hotKey;
  };
  // A number wins, so every GRI file written so far reads as before; a bare digit is a number.
  for (auto [value, hotKey] : {Case{"1604", 1604},
                               {"5", 5},
                               {"12abc", 12},
                               {"Ctrl+Alt+D", 0x0644},
                               {"shift+f5", 0x0174},
                               {"Q", 0x51},
                               {"Ctrl+", 0},
                               {"bogus", 0}}) {
    const ReadResult result = read("[A]\nShortCut=" + std::string(value) + "\n");
    EXPECT_EQ(result.group.items.at(0).hotKey, hotKey) << value;
    EXPECT_EQ(result.warnings, "") << value;
  }
}

// The mark alone turns conversion on: no code page is given, yet the bytes C3 A9 become the single
// byte E9 of code page 1252.
TEST(GriReader, ByteOrderMarkMakesTheTextUtf8AndBinaryInputIsNotText) {
  const ReadResult marked = read("\xEF\xBB\xBF[Group Info]\nPRGName=Caf\xC3\xA9\n");
  EXPECT_EQ(marked.group.title, "Caf\xE9");
  EXPECT_EQ(marked.warnings, "");
  EXPECT_FALSE(marked.group.notText);
  EXPECT_FALSE(marked.group.looksLikeUtf8);
  // The error line names the code page the mark chose.
  const OptionsResult outside = readWith("\xEF\xBB\xBF[Group Info]\nPRGName=\xC5\x81\n", {});
  EXPECT_EQ(outside.console, "GRI-File <a.gri> line 2: Character U+0141 not in code page 1252\n");
  EXPECT_EQ(outside.exitCode, kExitBadText);
  // Without the mark the same bytes are the group's own, and look like UTF-8.
  const ReadResult unmarked = read("[Group Info]\nPRGName=Caf\xC3\xA9\n");
  EXPECT_EQ(unmarked.group.title, "Caf\xC3\xA9");
  EXPECT_TRUE(unmarked.group.looksLikeUtf8);

  struct Case {
    const char* what;
    std::string text;
    bool notText;
  };
  // Strings with zero bytes are built with an explicit length, since the constructor that takes
  // only a pointer would stop at the first zero. Keep the count in step with the literal when
  // editing: "[A]", a line break, Ctrl-Z and the zero make 6. The magic counts only at the very
  // start of the input, and there it needs no zero byte to be recognised.
  const Case cases[] = {
      {"a group file", std::string("PMCC\0\0\x2C\0", 8), true},
      {"magic without zero bytes", "PMCC[Group Info]\n", true},
      {"a zero byte on a later line", std::string("[A]\nCommand=a\0b\n", 16), true},
      {"a zero byte after Ctrl-Z is not read", std::string("[A]\n\x1A\0", 6), false},
      {"the magic later in the file", "[A]\nCommand=PMCC\n", false},
  };
  for (const Case& c : cases) {
    const ReadResult result = read(c.text);
    EXPECT_EQ(result.group.notText, c.notText) << c.what;
    EXPECT_EQ(result.warnings, "") << c.what;  // nothing of a binary file is warned about
  }
}

// The length limit applies after conversion. "Path=" and 249 letters are 254 bytes in the code
// page but 5 + 2 * 249 = 503 in UTF-8, so a limit on the bytes read would cut the value far too
// early.
TEST(GriReader, Utf8TextIsConvertedAndLimitsCountCodePageBytes) {
  GriOptions utf8;
  utf8.codePage = 1252;
  // 249 e-acute after "Path=" fill one 254-byte piece of the code page (503 bytes of UTF-8).
  std::string path;
  // One letter more than fits, so that the cut falls exactly between the 249th and the 250th.
  for (int i = 0; i < 250; ++i) {
    path += "\xC3\xA9";
  }
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows; joined, "\x9Fe" would be one escape too large for a char.
  const OptionsResult result = readWith(
      "\xEF\xBB\xBF[Group Info]\r\nPRGName=Gr\xC3\xB6\xC3\x9F"
      "e\r\n[Caf\xC3\xA9]\r\nPath=" +
          path + "\r\n",
      utf8);
  ASSERT_EQ(result.exitCode, 0) << result.console;
  EXPECT_EQ(result.group.title,
            "Gr\xF6\xDF"
            "e");
  ASSERT_EQ(result.group.items.size(), 1u);
  EXPECT_EQ(result.group.items[0].title, "Caf\xE9");
  EXPECT_EQ(result.group.items[0].workingDir, std::string(249, '\xE9'));
  // The 250th character is a line of its own, a key without "=".
  EXPECT_EQ(result.console, "Invalid key found in Icon <\xE9>\n");

  // No byte-order mark here: a code page in the options is enough to have the text read as UTF-8,
  // and the result depends on which page it is.
  GriOptions cyrillic;
  cyrillic.codePage = 1251;
  EXPECT_EQ(readWith("[Group Info]\nPRGName=\xD0\x9C\xD0\xB8\xD1\x80\n", cyrillic).group.title,
            "\xCC\xE8\xF0");
}

// These runs end without `strict`, since text that cannot be converted is an error in either mode.
// Two of the texts have no group section and still show their error.
TEST(GriReader, TextTheCodePageCannotTakeEndsTheRun) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  // The error names the first character without a place, not the first beyond ASCII: in the
  // section line U+20AC exists in code page 1252, so U+1F600 is reported. That error gives no
  // section, though "[A]" came before it. C0 AF is a two-byte form of "/", which UTF-8 forbids, so
  // it counts as bad bytes and not as a missing character.
  const Case cases[] = {
      {"a character outside 1252 in an item",
       "[Group Info]\nPRGName=x\n[Lodz]\nCommand=\xC5\x81\xC3\xB3"
       "d\xC5\xBA\n",
       "GRI-File <a.gri> line 4: Character U+0141 not in code page 1252 in [Lodz]\n"},
      {"bytes that are not UTF-8, in the header", "[Group Info]\nPRGName=Caf\xE9\n",
       "GRI-File <a.gri> line 2: Not UTF-8 text\n"},
      {"a section line names no section", "[A]\n[\xE2\x82\xAC\xF0\x9F\x98\x80]\n",
       "GRI-File <a.gri> line 2: Character U+1F600 not in code page 1252\n"},
      {"an overlong form", "[A]\nPath=\xC0\xAF\n",
       "GRI-File <a.gri> line 2: Not UTF-8 text in [A]\n"},
  };
  GriOptions utf8;
  utf8.codePage = 1252;
  for (const Case& c : cases) {
    const OptionsResult result = readWith(c.text, utf8);
    EXPECT_EQ(result.console, c.error) << c.what;
    EXPECT_EQ(result.exitCode, kExitBadText) << c.what;
  }
}

// Strict mode also refuses what a plain read accepts silently, such as "12px" for a number, a key
// line without an equals sign or an overlong line.
TEST(GriReader, StrictTurnsEveryMistakeIntoAnErrorNamingLineAndSection) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  // Comment and empty lines count towards the line number, as the first and third entries show.
  // Header errors carry no section. A section line without its closing bracket is reported under
  // the section before it, because it has not opened one of its own.
  const Case cases[] = {
      {"misspelt item key", "[Group Info]\nPRGName=G\n\n[Files]\nComand=winfile.exe\n",
       "line 5: Invalid key found in Icon <Comand> in [Files]"},
      {"header key", "[Group Info]\nPosZ=1\n", "line 2: Invalid key found in header <PosZ>"},
      {"show command", ";\n[Group Info]\nDisplay=SW_BIG\n",
       "line 3: Invalid Display=<SW_BIG> in header"},
      {"key before any section", "PRGName=x\n[Group Info]\n",
       "line 1: Key <PRGName> found before any section"},
      {"section without closing bracket", "[Group Info]\n[A]\n[Name\n",
       "line 3: Section line without closing ] in [A]"},
      {"line longer than a piece", "[Group Info]\n[A]\nPath=" + std::string(300, 'p') + "\n",
       "line 3: Line longer than 254 characters in [A]"},
      {"key line without equals sign", "[Group Info]\n[A]\nMinimized\n",
       "line 3: Key line without = in [A]"},
      {"number with junk", "[Group Info]\n[A]\nIconPosX=12px\n",
       "line 3: Invalid value <12px> for key <IconPosX> in [A]"},
      {"number without digits", "[Group Info]\nPosY=\n", "line 2: Invalid value <> for key <PosY>"},
      {"minimized neither 0 nor 1", "[Group Info]\n[A]\nMinimized=yes\n",
       "line 3: Invalid value <yes> for key <Minimized> in [A]"},
      {"hot key text", "[Group Info]\n[A]\nShortCut=Ctrl+Win+D\n",
       "line 3: Invalid value <Ctrl+Win+D> for key <ShortCut> in [A]"},
      {"IconTitle without /s", "[Group Info]\r\n[A]\r\nIconTitle=B\r\n",
       "line 3: Key <IconTitle found>, but no /s command in commandline in [A]"},
  };
  GriOptions strict;
  strict.strict = true;
  for (const Case& c : cases) {
    const OptionsResult result = readWith(c.text, strict);
    EXPECT_EQ(result.console, "GRI-File <a.gri> " + c.error + "\n") << c.what;
    EXPECT_EQ(result.exitCode, kExitBadText) << c.what;
  }
  // Borderline input that strict mode must accept: a signed number, an empty IconFile,
  // Minimized=0, a readable hot key and a Path line of exactly 254 characters. The CR LF at its
  // end does not count towards that length.
  const OptionsResult clean = readWith(
      test::concat({";\r\n[Group Info]\r\nDisplay=SW_SHOWNORMAL\r\nUpperLeftX=-5\r\nPRGName=G\r\n"
                    "\r\n[A]\r\nCommand=a.exe\r\nIconFile=\r\nIconNr=+3\r\n"
                    "ShortCut=Ctrl+Alt+D\r\nMinimized=0\r\nPath=",
                    std::string(249, 'p'), "\r\n"}),
      strict);
  EXPECT_EQ(clean.exitCode, 0) << clean.console;
  EXPECT_EQ(clean.console, "");
}

}  // namespace
}  // namespace tavlin
