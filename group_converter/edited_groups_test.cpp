// Real groups edited through their GRI text with the real executable: icons kept when creating
// over the old group, binary input refused, UTF-8 GRI files, --strict and the long options.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "group_format.h"
#include "testing/tavlin_run.h"

namespace tavlin::test {
namespace {

namespace fs = std::filesystem;

// The folder comes from a macro that the build must define; the tests below name subfolders such
// as "win31igdrv" under it.
const fs::path kSamples = TAVLIN_SAMPLES;

// The span only views the bytes of `file`, so the string must outlive it. Passing a temporary
// works within a single expression, as long as what is taken from it is a copy.
std::span<const std::uint8_t> bytesOf(const std::string& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

/// An item as Program Manager shows it: every record field but the offsets, which depend on the
/// layout, then the texts and the icon images they point at.
struct ItemView {
  // The order is set in itemsOf. Index 5 is the size of the XOR image, which a later test reads by
  // number.
  std::array<std::uint16_t, 6> fields{};  ///< icon x, y, number, image sizes
  std::string title;
  std::string command;
  std::string iconFile;
  std::string images;  ///< icon header, AND mask and XOR image, one after the other

  // Comparing member by member lets a whole vector of items be checked with one EXPECT_EQ, which
  // also fixes the order of the items.
  bool operator==(const ItemView&) const = default;
};

// Follows the file's own structure: the header gives the number of slots, a slot the offset of its
// record, and the record the offsets of texts and images. Two groups with the same items laid out
// differently therefore compare equal.
std::vector<ItemView> itemsOf(const std::string& file) {
  const std::span<const std::uint8_t> image = bytesOf(file);
  const GroupHeader header = decodeGroupHeader(image);
  std::vector<ItemView> items;
  for (std::size_t slot = 0; slot < header.itemCount; ++slot) {
    // The table of 16-bit offsets starts right after the header. With a 34-byte header, slot 3 is
    // the word at 34 + 2 × 3 = 40.
    const std::uint16_t offset = wordAt(image, kGroupHeaderSize + 2 * slot);
    // A zero offset marks a slot without an item. Skipping it means that an index into the result
    // need not be the slot number.
    if (offset == 0) {
      continue;
    }
    const ItemRecord r = decodeItemRecord(image, offset);
    const IconImageInfo& icon = r.iconImage;
    ItemView& item = items.emplace_back();
    item.fields = {r.iconX, r.iconY, r.iconIndex, icon.headerSize, icon.andSize, icon.xorSize};
    item.title = storedText(image, r.titleOffset);
    item.command = storedText(image, r.commandOffset);
    item.iconFile = storedText(image, r.iconFileOffset);
    // An item whose three sizes are 0 gets an empty string, which the tests take to mean that it
    // has no icon. An offset beyond the end of the file makes substr throw and so fails the test.
    item.images = file.substr(icon.headerOffset, icon.headerSize) +
                  file.substr(icon.andOffset, icon.andSize) +
                  file.substr(icon.xorOffset, icon.xorSize);
  }
  return items;
}

/// `text` with its first `from` replaced by `to`.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // A text without `from` comes back unchanged and without complaint, so a caller has to be sure
  // that the pattern occurs.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(EditedGroups, EverySampleKeepsEveryIconWhenCreatedOverItself) {
  std::vector<fs::path> samples;
  for (const auto& entry : fs::recursive_directory_iterator(kSamples)) {
    // The comparison is case-sensitive, so a sample named ".grp" would be passed over.
    if (entry.path().extension() == ".GRP") {
      samples.push_back(entry.path());
    }
  }
  // Without a lower limit, a wrong or empty sample folder would let the loop below pass without
  // checking a group.
  ASSERT_GE(samples.size(), 10u);
  for (const fs::path& sample : samples) {
    const std::string what = sample.string();
    TemporaryDirectory dir;
    fs::copy_file(sample, dir / "A.GRP");
    ASSERT_EQ(runTavlin(dir.path(), {"/d", "A.GRP", "A.GRI"}).exitCode, 0) << what;
    // One title renamed: the first item section.
    const std::string gri = readBytes(dir / "A.GRI");
    // An item section is recognised by the blank line before its "[". A group without items has no
    // match and is created again from the unchanged text.
    const std::size_t section = gri.find("\r\n\r\n[");
    std::vector<ItemView> expected = itemsOf(readBytes(sample));
    if (section != std::string::npos) {
      const std::size_t end = gri.find("]\r\n", section);
      // `section` points at the first "\r", and the five characters "\r\n\r\n[" are kept by
      // `section + 5`. The rest starts at the "]", so just the name between the brackets is
      // exchanged.
      writeBytes(dir / "A.GRI", gri.substr(0, section + 5) + "Renamed" + gri.substr(end));
      expected.at(0).title = "Renamed";
    }
    const RunResult created = runTavlin(dir.path(), {"/c", "A.GRP", "A.GRI"});
    EXPECT_EQ(created.output, kBanner + "10") << what;
    EXPECT_EQ(created.exitCode, 0) << what;
    EXPECT_EQ(readBytes(dir / "A.GRb"), readBytes(sample)) << what;  // still backed up

    const std::string grp = readBytes(dir / "A.GRP");
    const std::vector<ItemView> items = itemsOf(grp);
    EXPECT_EQ(items, expected) << what;
    // The comparison above would also hold if neither side had images, so their presence is
    // checked separately.
    for (const ItemView& item : items) {
      EXPECT_NE(item.images, "") << what << " " << item.title;
    }
    // The display the images were made for goes with them; a group without items has none.
    using Display = std::array<std::uint8_t, 8>;
    const Display display = decodeGroupHeader(bytesOf(readBytes(sample))).displayInfo;
    EXPECT_EQ(decodeGroupHeader(bytesOf(grp)).displayInfo, items.empty() ? Display{} : display)
        << what;
    // The word at byte 4 of the header is the stored checksum. It must match the one computed from
    // the finished file, icons included.
    EXPECT_EQ(groupChecksum(bytesOf(grp)), wordAt(bytesOf(grp), 4)) << what;
  }
}

// The files on disk are in lower case while the command line gives upper-case DOS names. Drive C
// is mapped to the relative folder "c", so "C:\\WINDOWS\\MAIN.GRP" has to lead to
// "c/windows/main.grp".
TEST(EditedGroups, ADosNameInAnotherLetterCaseKeepsTheIconsOfTheGroupFound) {
  const fs::path main = kSamples / "win31igdrv" / "MAIN.GRP";
  TemporaryDirectory dir;
  fs::create_directories(dir / "c" / "windows");
  fs::copy_file(main, dir / "c" / "windows" / "main.grp");
  const RunSetup drives{.environment = {"DOS_DRIVES=C=c"}};
  ASSERT_EQ(
      runTavlin(dir.path(), {"/d", "C:\\WINDOWS\\MAIN.GRP", "C:\\WINDOWS\\MAIN.GRI"}, 0, drives)
          .exitCode,
      0);
  const RunResult created =
      runTavlin(dir.path(), {"/c", "C:\\WINDOWS\\MAIN.GRP", "C:\\WINDOWS\\MAIN.GRI"}, 0, drives);
  EXPECT_EQ(created.output, kBanner + "10");
  EXPECT_EQ(created.exitCode, 0);
  // The old group read for its icons is the one found ignoring letter case.
  EXPECT_EQ(readBytes(dir / "c" / "windows" / "main.grb"), readBytes(main));
  // Reading under the lower-case name shows that the group found was replaced, rather than a
  // second one made beside it under the name as typed.
  const std::vector<ItemView> items = itemsOf(readBytes(dir / "c" / "windows" / "main.grp"));
  EXPECT_EQ(items, itemsOf(readBytes(main)));
  ASSERT_FALSE(items.empty());
  for (const ItemView& item : items) {
    EXPECT_NE(item.images, "") << item.title;
  }
}

// An icon image belongs to an icon file and a number together, so changing either makes the old
// image wrong for that item. The other items must come through with theirs.
TEST(EditedGroups, ItemWhoseIconFileOrNumberChangedLosesOnlyItsIcon) {
  const fs::path main = kSamples / "win31igdrv" / "MAIN.GRP";
  for (const char* change : {"IconFile=C:\\WINDOWS\\NEW.EXE", "IconNr=1"}) {
    TemporaryDirectory dir;
    fs::copy_file(main, dir / "MAIN.GRP");
    ASSERT_EQ(runTavlin(dir.path(), {"/d", "MAIN.GRP", "MAIN.GRI"}).exitCode, 0);
    const std::string gri = readBytes(dir / "MAIN.GRI");
    // The item "Control Panel" gets the changed line.
    const std::size_t item = gri.find("[Control Panel]");
    ASSERT_NE(item, std::string::npos);
    // The key is taken up to and including "=", so "IconNr=1" gives "IconNr=". It locates the line
    // that the whole change then replaces.
    const std::string key = std::string(change).substr(0, std::string(change).find('=') + 1);
    // The search starts at the section of the item, since the same key also occurs in sections
    // before it.
    const std::size_t line = gri.find(key, item);
    writeBytes(dir / "MAIN.GRI", gri.substr(0, line) + change + gri.substr(gri.find("\r\n", line)));
    const RunResult created = runTavlin(dir.path(), {"/c", "MAIN.GRP", "MAIN.GRI"});
    EXPECT_EQ(created.output, kBanner + "10") << change;

    const std::vector<ItemView> before = itemsOf(readBytes(main));
    const std::vector<ItemView> after = itemsOf(readBytes(dir / "MAIN.GRP"));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      const bool changed = after[i].title == "Control Panel";
      // The two sides must agree in both directions: the changed item has no images, and an
      // unchanged one has some.
      EXPECT_EQ(after[i].images.empty(), changed) << change << " " << after[i].title;
      EXPECT_EQ(after[i].fields[5], changed ? 0 : before[i].fields[5]) << change;
    }
  }
}

// Every case gets a fresh folder holding all the input files, runs once, and is then checked for
// its message, its exit code and an untouched folder.
TEST(EditedGroups, InputThatCannotBeTakenIsRefusedBeforeAnythingIsTouched) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string output;
    int exitCode;
  };
  const Case cases[] = {
      {"swapped names",
       {"/c", "MAIN.GRI", "MAIN.GRP"},
       "Can't read GRI-File <MAIN.GRP>: not a GRI text file\n",
       4},
      {"a zero byte in a text file",
       {"/c", "MAIN.GRP", "ZERO.GRI"},
       "Can't read GRI-File <ZERO.GRI>: not a GRI text file\n",
       4},
      {"a character outside 1252",
       {"/c", "--utf8", "MAIN.GRP", "POLISH.GRI"},
       "GRI-File <POLISH.GRI> line 3: Character U+0141 not in code page 1252 in [Edytor]\n",
       7},
      {"a mistake under --strict",
       {"/c", "MAIN.GRP", "MAIN.GRI", "--strict"},
       "GRI-File <MAIN.GRI> line 20: Invalid key found in Icon <Comand> in [Windows Setup]\n",
       7},
      {"a group byte that 1252 does not define",
       {"/d", "--utf8", "ODD.GRP", "MAIN.GRI"},
       "GRI-File <MAIN.GRI> line 17: Text not in code page 1252\n",
       7},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    const std::string main = readBytes(kSamples / "win31igdrv" / "MAIN.GRP");
    writeBytes(dir / "MAIN.GRP", main);
    ASSERT_EQ(runTavlin(dir.path(), {"/d", "MAIN.GRP", "MAIN.GRI"}).exitCode, 0);
    // The first "Command=" is misspelt to give --strict a line to refuse. The other cases share
    // this text, which must also survive them byte for byte.
    const std::string gri = replacedOnce(readBytes(dir / "MAIN.GRI"), "Command=", "Comand=");
    writeBytes(dir / "MAIN.GRI", gri);
    // The explicit length carries the string past its zero byte; without it the constructor would
    // stop after "Main" and the file would hold no zero.
    writeBytes(dir / "ZERO.GRI", std::string("[Group Info]\r\nPRGName=Main\0\r\n", 28));
    // The bytes C5 81 are U+0141, the character named in the expected message. The literal is
    // split before "d" because a hex escape would otherwise take that letter as another digit.
    writeBytes(dir / "POLISH.GRI",
               "[Group Info]\r\n[Edytor]\r\nCommand=\xC5\x81\xC3\xB3"
               "d\xC5\xBA.exe\r\n");
    // The replacement is as long as "Main", four bytes, so the offsets in the group stay valid and
    // the odd byte is what the run stumbles over.
    writeBytes(dir / "ODD.GRP", replacedOnce(main, "Main", "M\x81in"));
    // Counted after the setup, so that any file added by the run, such as a backup, changes the
    // number.
    const std::size_t files = filesIn(dir).size();

    const RunResult run = runTavlin(dir.path(), c.args);
    EXPECT_EQ(run.output, kBanner + c.output) << c.what;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(readBytes(dir / "MAIN.GRP"), main) << c.what;
    EXPECT_EQ(readBytes(dir / "MAIN.GRI"), gri) << c.what;
    EXPECT_EQ(filesIn(dir).size(), files) << c.what;  // no backup made
  }
}

/// `size` bytes from a fixed seed, the same on every host.
std::string randomBytes(std::size_t size) {
  // The C++ standard fixes the sequence of mt19937 for a given seed. The library's distributions
  // may differ between hosts, so the low byte is taken directly.
  std::mt19937 generator(23);
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(generator() & 0xFFu);
  }
  return bytes;
}

// Creating from a text that is no GRI file would replace the 8-item group with junk or with an
// empty group; the group, and the older backup that holds it as it was before, stay.
TEST(EditedGroups, TextThatIsNoGriFileLeavesTheGroupAndItsOlderBackupUntouched) {
  const std::string noSection = "Can't read GRI-File <%>: no [Group Info] section\n";
  const std::string notText = "Can't read GRI-File <%>: not a GRI text file\n";
  std::string textBytes = randomBytes(4096);
  // A zero byte alone makes a file count as no text, and 0x1A is the DOS end-of-file mark. With
  // both replaced, this case can insist on the missing-section message, while the raw bytes may
  // draw either message.
  std::ranges::replace(textBytes, '\0', '0');
  std::ranges::replace(textBytes, '\x1A', 'Z');
  struct Case {
    const char* what;
    std::string griName;
    std::string gri;  ///< written as `griName` unless that is a device
    std::vector<std::string> options;
    std::vector<std::string> outputs;  ///< any one of them, "%" standing for the GRI name
  };
  const std::vector<Case> cases = {
      {"WIN.INI", "WIN.INI", readBytes(kSamples / "win31igdrv" / "WIN.INI"), {}, {noSection}},
      {"WIN.INI under --strict",
       "WIN.INI",
       readBytes(kSamples / "win31igdrv" / "WIN.INI"),
       {"--strict"},
       {noSection}},
      {"WIN.INI under --utf8",
       "WIN.INI",
       readBytes(kSamples / "win31igdrv" / "WIN.INI"),
       {"--utf8"},
       {noSection}},
      {"an empty file", "EMPTY.GRI", "", {}, {noSection}},
      {"random text bytes", "RANDOM.GRI", textBytes, {}, {noSection}},
      {"random bytes", "RANDOM.GRI", randomBytes(4096), {}, {noSection, notText}},
  };
  const std::string main = readBytes(kSamples / "win31igdrv" / "MAIN.GRP");
  const std::string older = readBytes(kSamples / "autodoxx" / "MAIN.GRP");
  std::vector<Case> all = cases;
  // The device exists only on hosts other than Windows, and it reads as an empty file.
  if (!windowsHost()) {
    all.push_back({"/dev/null", "/dev/null", "", {}, {noSection}});
  }
  for (const Case& c : all) {
    TemporaryDirectory dir;
    writeBytes(dir / "MAIN.GRP", main);
    writeBytes(dir / "MAIN.GRb", older);
    if (!c.griName.starts_with("/dev/")) {
      writeBytes(dir / c.griName, c.gri);
    }
    std::vector<std::string> args = {"/c", "MAIN.GRP", c.griName};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult run = runTavlin(dir.path(), args);
    std::vector<std::string> outputs;
    for (const std::string& output : c.outputs) {
      outputs.push_back(kBanner + replacedOnce(output, "%", c.griName));
    }
    EXPECT_NE(std::ranges::find(outputs, run.output), outputs.end())
        << c.what << ": " << run.output;
    EXPECT_EQ(run.exitCode, 4) << c.what;
    EXPECT_EQ(readBytes(dir / "MAIN.GRP"), main) << c.what;
    EXPECT_EQ(readBytes(dir / "MAIN.GRb"), older) << c.what;
    // The group and its older backup make two files, and a GRI file written by the test makes
    // three. A device adds none to the folder.
    EXPECT_EQ(filesIn(dir).size(), c.griName.starts_with("/dev/") ? 2u : 3u) << c.what;
  }
}

// UTF-8 given as the group's own bytes makes wrong titles in Program Manager: one line says so,
// after the line warnings and before the digits, and the group is made all the same.
TEST(EditedGroups, Utf8WithoutUtf8OptionDrawsOneWarningAndAByteOrderMarkReadsItSo) {
  // The misspelt "Comand" draws a line warning in every case that uses this text, which pins down
  // its place before the encoding warning.
  const std::string gri =
      "[Group Info]\r\nPRGName=Gr\xC3\xB6\xC3\x9F"
      "e\r\n\r\n[Caf\xC3\xA9]\r\nCommand=CAF\xC3\x89.EXE\r\nComand=x\r\n";
  const std::string warning = "GRI-File <in.gri> looks like UTF-8; give --utf8 to convert it\n";
  struct Case {
    const char* what;
    std::string gri;
    std::vector<std::string> options;
    std::string output;
    std::string title;  ///< the group title as stored
  };
  const Case cases[] = {
      {"UTF-8 as bytes",
       gri,
       {},
       "Invalid key found in Icon <Comand>\n" + warning + "10",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"UTF-8 as bytes under /s",
       gri,
       {"/s"},
       "Key <Command> found, but /s command in commandline\n"
       "Invalid key found in Icon <Comand>\n" +
           warning + "10",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"UTF-8 with --utf8",
       gri,
       {"--utf8"},
       "Invalid key found in Icon <Comand>\n10",
       "Gr\xF6\xDF"
       "e"},
      {"a byte-order mark",
       "\xEF\xBB\xBF" + gri,
       {},
       "Invalid key found in Icon <Comand>\n10",
       "Gr\xF6\xDF"
       "e"},
      {"ASCII", "[Group Info]\r\nPRGName=Main\r\n", {}, "10", "Main"},
      {"the group's own bytes",
       "[Group Info]\r\nPRGName=Gr\xF6\xDF"
       "e\r\n",
       {},
       "10",
       "Gr\xF6\xDF"
       "e"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    writeBytes(dir / "in.gri", c.gri);
    std::vector<std::string> args = {"/c"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"g.grp", "in.gri"});
    const RunResult run = runTavlin(dir.path(), args);
    EXPECT_EQ(run.output, kBanner + c.output) << c.what;
    EXPECT_EQ(run.exitCode, 0) << c.what;
    const std::string grp = readBytes(dir / "g.grp");
    // The title is read through the header's offset, which shows the bytes as stored: C3 B6 kept
    // as two bytes without conversion, or the single byte F6 with it.
    EXPECT_EQ(storedText(bytesOf(grp), decodeGroupHeader(bytesOf(grp)).nameOffset), c.title)
        << c.what;
  }
  // --strict refuses lines; the whole text's encoding is still only a guess.
  TemporaryDirectory dir;
  // The misspelt line is removed first, because --strict would refuse it and the run would end
  // before showing how the warning is treated.
  writeBytes(dir / "in.gri", replacedOnce(gri, "Comand=x\r\n", ""));
  const RunResult strict = runTavlin(dir.path(), {"/c", "--strict", "g.grp", "in.gri"});
  EXPECT_EQ(strict.output, kBanner + warning + "10");
  EXPECT_EQ(strict.exitCode, 0);
}

TEST(EditedGroups, Utf8GriFilesRoundTripThroughTheCodePage) {
  TemporaryDirectory dir;
  const std::string gri =
      "\xEF\xBB\xBF[Group Info]\r\nPRGName=Gr\xC3\xB6\xC3\x9F"
      "e\r\n\r\n[Caf\xC3\xA9]\r\nCommand=CAF\xC3\x89.EXE\r\nShortCut=Ctrl+Alt+D\r\n";
  writeBytes(dir / "in.gri", gri);
  const RunResult created = runTavlin(dir.path(), {"--utf8", "/c", "g.grp", "in.gri"});
  EXPECT_EQ(created.output, kBanner + "10");
  const std::string grp = readBytes(dir / "g.grp");
  EXPECT_NE(grp.find("Gr\xF6\xDF"
                     "e"),
            std::string::npos);
  // The 13 bytes are the title, its terminating zero and the command: 4 + 1 + 8. The length must
  // be given because of the zero in the middle.
  EXPECT_NE(grp.find(std::string("Caf\xE9\0CAF\xC9.EXE", 13)), std::string::npos);

  ASSERT_EQ(runTavlin(dir.path(), {"/d", "g.grp", "out.gri", "--utf8"}).exitCode, 0);
  const std::string decompiled = readBytes(dir / "out.gri");
  EXPECT_EQ(decompiled.substr(0, 3), ";\r\n");  // no byte-order mark
  EXPECT_NE(decompiled.find("PRGName=Gr\xC3\xB6\xC3\x9F"
                            "e\r\n\r\n[Caf\xC3\xA9]\r\nCommand=CAF\xC3\x89.EXE\r\n"),
            std::string::npos);
  // "Ctrl+Alt+D" went in and its number comes out: 1604 = 6 × 256 + 68, where 68 is the code of
  // "D" and the high byte carries Ctrl and Alt.
  EXPECT_NE(decompiled.find("ShortCut=1604\r\n"), std::string::npos);  // numbers stay numbers

  // Without --utf8 the GRI holds the group's own bytes, and another code page reads them so.
  ASSERT_EQ(runTavlin(dir.path(), {"/d", "g.grp", "raw.gri"}).exitCode, 0);
  EXPECT_NE(readBytes(dir / "raw.gri").find("[Caf\xE9]"), std::string::npos);
  // Byte E9 is U+0439 in code page 1251, which is D0 B9 in UTF-8. Naming a code page is enough to
  // get UTF-8 output, without --utf8.
  ASSERT_EQ(runTavlin(dir.path(), {"/d", "--codepage=1251", "g.grp", "cyr.gri"}).exitCode, 0);
  EXPECT_NE(readBytes(dir / "cyr.gri").find("[Caf\xD0\xB9]"), std::string::npos);
}

TEST(EditedGroups, LongOptionsStandAnywhereAndSwitchesTakeADash) {
  struct Case {
    std::vector<std::string> args;
    std::string output;
    int exitCode;
  };
  // The cases cover options before, between and after the names, "--" making "--odd.gri" a plain
  // name, and refusal of a shortened option or of a code page number with trailing characters.
  const Case cases[] = {
      {{"--version"}, kBanner, 0},
      {{"/d", "a", "b", "--version", "c", "d", "e"}, kBanner, 0},
      {{"/x", "--help"}, kBanner + kUsage, 0},
      {{"-d", "--utf8", "-s", "g.grp", "g.gri", "q"}, "", 0},  // q still keeps the banner quiet
      {{"--strict", "-C", "g.grp", "g.gri"}, kBanner + "10", 0},
      {{"/d", "--", "g.grp", "--odd.gri"}, kBanner, 0},
      {{"/d", "g.grp", "g.gri", "--utf"}, kBanner + "Unknown option <--utf>\n" + kUsage, 3},
      {{"/d", "--codepage=99999", "g.grp", "g.gri"},
       kBanner + "Unknown code page <99999>\n" + kUsage,
       3},
      {{"/d", "--codepage=1252x", "g.grp", "g.gri"},
       kBanner + "Unknown code page <1252x>\n" + kUsage,
       3},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& arg : c.args) {
      what += arg + " ";
    }
    TemporaryDirectory dir;
    // Both files are there in every case, so that either direction finds its input and a failure
    // comes from the arguments.
    writeBytes(dir / "g.gri", "[Group Info]\r\nPRGName=G\r\n");
    writeBytes(dir / "g.grp", readBytes(kSamples / "win31igdrv" / "TOOLS.GRP"));
    const RunResult run = runTavlin(dir.path(), c.args);
    // The start of the output is compared for all cases. The "/x" case may print more after the
    // usage line, so the exact comparison below leaves it out.
    EXPECT_EQ(run.output.substr(0, c.output.size()), c.output) << what;
    if (c.args[0] != "/x") {
      EXPECT_EQ(run.output, c.output) << what;
    }
    EXPECT_EQ(run.exitCode, c.exitCode) << what;
  }
}

}  // namespace
}  // namespace tavlin::test
