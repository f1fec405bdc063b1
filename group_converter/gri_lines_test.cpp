/*
 * Feeds texts held in memory through GriLines and checks the pieces, the line numbers and the way
 * the reading ended. Each test goes through readAll, which drains a fresh GriLines and copies its
 * final state into a Reading, so the tests share no state. Tables of cases give each row a `what`,
 * which is printed when the row fails. Where the reading of a line in parts matters, the text is
 * built around 65536 bytes, the size at which gri_lines.cpp cuts a long line.
 */
#include "gri_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace tavlin {
namespace {

/// A piece as the tables write it.
struct Piece {
  std::string text;
  std::size_t line;
  // The default lets table rows for uncut pieces end after the line number.
  bool cut = false;

  // Compares `cut` as well, so a piece with the right text and the wrong flag fails.
  bool operator==(const Piece&) const = default;
};

/// Everything GriLines gave for `text`, and how it ended.
struct Reading {
  std::vector<Piece> pieces;
  GriStop stop = GriStop::None;
  std::size_t stopLine = 0;
  bool stopLineIsSection = false;
  std::string badCharacter;
  int codePage = 0;  ///< the code page the text was converted to at the end
  bool looksLikeUtf8 = false;
};

// The end state is taken after the loop because it can change during the reading: a byte-order
// mark can set the code page, and a later part can turn looksLikeUtf8 back to false.
Reading readAll(const std::string& text, int codePage = 0) {
  std::istringstream in(text);
  GriLines lines(*in.rdbuf(), codePage);
  Reading reading;
  GriPiece piece;
  while (lines.next(piece)) {
    reading.pieces.push_back({piece.text, piece.line, piece.cut});
  }
  // One more call checks that the end is final: once the text has ended or stopped, next() returns
  // false without reading on.
  EXPECT_FALSE(lines.next(piece)) << "a piece after the end";
  reading.stop = lines.stop();
  reading.stopLine = lines.stopLine();
  reading.stopLineIsSection = lines.stopLineIsSection();
  reading.badCharacter = lines.badCharacter();
  reading.codePage = lines.codePage();
  reading.looksLikeUtf8 = lines.looksLikeUtf8();
  return reading;
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. The size is
// printed because runs of 253 and 254 equal letters look alike.
void PrintTo(const Piece& piece, std::ostream* out) {
  *out << "{\"" << piece.text << "\" (" << piece.text.size() << "), line " << piece.line
       << (piece.cut ? ", cut}" : "}");
}

TEST(GriLines, ReadsDosTextInPiecesOfAtMost254Characters) {
  using Pieces = std::vector<Piece>;
  struct Case {
    const char* what;
    std::string text;
    Pieces pieces;
  };
  // At exactly 254 characters next() returns without consuming the line end, so the following call
  // meets the CR LF and gives an empty piece with the same line number. The magic is looked for
  // before the byte-order mark is removed, which is why PMCC behind a mark counts as text.
  const Case cases[] = {
      {"CR LF, lone LF and a last line without end", "a\r\nb\nc",
       Pieces{{"a", 1}, {"b", 2}, {"c", 3}}},
      {"a lone CR is text", "a\rb\r\n", Pieces{{"a\rb", 1}}},
      {"empty lines stay", "\r\n\n", Pieces{{"", 1}, {"", 2}}},
      {"Ctrl-Z ends the text",
       "a\r\nb\x1A"
       "c\r\nd\r\n",
       Pieces{{"a", 1}, {"b", 2}}},
      {"300 characters: 254, then 46", std::string(300, 'x') + "\r\n",
       Pieces{{std::string(254, 'x'), 1, true}, {std::string(46, 'x'), 1}}},
      {"254 characters: the line end follows as an empty piece", std::string(254, 'y') + "\r\nz",
       Pieces{{std::string(254, 'y'), 1}, {"", 1}, {"z", 2}}},
      {"254 characters before a CR: not cut, the CR begins the next piece",
       std::string(254, 'y') + "\rb\n", Pieces{{std::string(254, 'y'), 1}, {"\rb", 1}}},
      {"254 characters at the end of the text", std::string(254, 'w'),
       Pieces{{std::string(254, 'w'), 1}}},
      {"a byte-order mark after the start is text", "[A]\n\xEF\xBB\xBFx",
       Pieces{{"[A]", 1}, {"\xEF\xBB\xBFx", 2}}},
      {"a group's magic after a byte-order mark is text", "\xEF\xBB\xBFPMCC", Pieces{{"PMCC", 1}}},
      {"nothing", "", Pieces{}},
  };
  for (const Case& c : cases) {
    const Reading reading = readAll(c.text);
    EXPECT_EQ(reading.pieces, c.pieces) << c.what;
    EXPECT_EQ(reading.stop, GriStop::None) << c.what;
    EXPECT_EQ(reading.stopLine, 0u) << c.what;
  }
}

TEST(GriLines, ALineThatCannotBeGivenStopsTheTextBeforeItsPieces) {
  struct Case {
    const char* what;
    // Rows with a zero byte pass an explicit length, since a string built from a plain literal
    // would end at that byte.
    std::string text;
    int codePage;
    std::vector<Piece> pieces;
    GriStop stop;
    std::size_t stopLine;
    bool stopLineIsSection;
    const char* badCharacter;
  };
  // In the last row the euro sign has a place in 1252 (0x80), so U+1F600 is the first character to
  // fail, and U+0141 behind it is not named.
  const Case cases[] = {
      {"a group file", std::string("PMCC\0\0\x2C\0", 8), 0, {}, GriStop::NotText, 1, false, ""},
      {"a zero byte on a later line",
       std::string("ab\nc\0d\nef", 9),
       0,
       {{"ab", 1}},
       GriStop::NotText,
       2,
       false,
       ""},
      {"a zero byte after Ctrl-Z is not read",
       std::string("[A]\n\x1A\0", 6),
       0,
       {{"[A]", 1}},
       GriStop::None,
       0,
       false,
       ""},
      {"bytes that are not UTF-8",
       "[A]\nPath=\xC0\xAF\n",
       1252,
       {{"[A]", 1}},
       GriStop::NotUtf8,
       2,
       false,
       ""},
      {"a section line the code page cannot hold",
       "[A]\r\n[\xC5\x81]\r\n",
       1252,
       {{"[A]", 1}},
       GriStop::NoCodePoint,
       2,
       true,
       "U+0141"},
      {"the first character the code page lacks is named",
       "x\n\nPath=\xE2\x82\xAC\xF0\x9F\x98\x80\xC5\x81\n",
       1252,
       {{"x", 1}, {"", 2}},
       GriStop::NoCodePoint,
       3,
       false,
       "U+1F600"},
  };
  for (const Case& c : cases) {
    const Reading reading = readAll(c.text, c.codePage);
    EXPECT_EQ(reading.pieces, c.pieces) << c.what;
    EXPECT_EQ(reading.stop, c.stop) << c.what;
    EXPECT_EQ(reading.stopLine, c.stopLine) << c.what;
    EXPECT_EQ(reading.stopLineIsSection, c.stopLineIsSection) << c.what;
    EXPECT_EQ(reading.badCharacter, c.badCharacter) << c.what;
  }
}

TEST(GriLines, Utf8IsConvertedALineAtATimeAndPiecesCountCodePageBytes) {
  // 255 letters take 510 bytes in UTF-8 but 255 in code page 1252, so they must give one cut piece
  // of 254 and one of 1. Counting UTF-8 bytes would cut after 127 letters.
  std::string acutes;
  for (int i = 0; i < 255; ++i) {
    acutes += "\xC3\xA9";
  }
  const Reading reading = readAll("Caf\xC3\xA9\r\n" + acutes + "\n[\xD0\x9C]", 1252);
  EXPECT_EQ(reading.stop, GriStop::NoCodePoint);
  const std::vector<Piece> pieces{{"Caf\xE9", 1}, {std::string(254, '\xE9'), 2, true}, {"\xE9", 2}};
  EXPECT_EQ(reading.pieces, pieces);
  EXPECT_EQ(reading.stopLine, 3u);
  const std::vector<Piece> cyrillic{{"[\xCC]", 1}};
  EXPECT_EQ(readAll("[\xD0\x9C]\n", 1251).pieces, cyrillic);
}

TEST(GriLines, LinesEndAtTheFilesLineEndsWhateverTheCodePageMakesOfACharacter) {
  // IBM's Estonian code page puts the arrow at 0x1A and the inverse circle at 0x0A.
  if (!platform::convertText({}, 922, platform::Conversion::FromUtf8)) {
    GTEST_SKIP() << "code page 922 is not known here";
  }
  // Line ends and Ctrl-Z are sought in the file's bytes before conversion, so a 0x1A or 0x0A that
  // conversion makes stays inside its piece. The literal is split after \x1A because the b would
  // otherwise be read as part of the escape.
  const std::vector<Piece> pieces{{"a\x1A"
                                   "b",
                                   1},
                                  {"c\nd", 2}};
  EXPECT_EQ(readAll("a\xE2\x86\x92"
                    "b\nc\xE2\x97\x99"
                    "d\n",
                    922)
                .pieces,
            pieces);
}

/// The pieces of one line of `length` bytes of `c`, followed by `last` on the same line.
std::vector<Piece> longLine(std::size_t length, char c, const std::string& last) {
  // Holds only while `length % 254` plus the size of `last` is from 1 to 253; at 0 the reader
  // would not mark the final full piece as cut.
  std::vector<Piece> pieces(length / 254, Piece{std::string(254, c), 1, true});
  pieces.push_back({std::string(length % 254, c) + last, 1});
  return pieces;
}

TEST(GriLines, AVeryLongLineIsReadInPartsThatKeepCharactersAndLineEndsWhole) {
  // Must equal kPartSize in gri_lines.cpp, or the texts below no longer straddle the end of a
  // part.
  const std::size_t part = 64 * 1024;
  // A character across the end of a part is read whole, so it converts.
  const std::string across = std::string(part - 1, 'a') + "\xC3\xA9\n";
  // The first byte of the letter is number 65536. The second is a continuation byte, so readPart
  // takes it into the same part, which grows to 65537 bytes.
  EXPECT_EQ(readAll(across, 1252).pieces, longLine(part - 1, 'a', "\xE9"));
  EXPECT_EQ(readAll(across).pieces, longLine(part - 1, 'a', "\xC3\xA9"));
  // A CR at the end of a part and the LF beginning the next end the line together.
  EXPECT_EQ(readAll(std::string(part - 1, 'b') + "\r\nc").pieces.back(), (Piece{"c", 2}));
  // 65535 is 258 times 254 plus 3: 258 full pieces, "bbb" and "c" make 260, and 65536 / 254 + 2 is
  // 260 too.
  EXPECT_EQ(readAll(std::string(part - 1, 'b') + "\r\nc").pieces.size(), part / 254 + 2);

  // A part that cannot be given takes with it the pieces that reach into it.
  const Reading stopped = readAll(std::string(part, 'd') + "\xE9\n", 1252);
  EXPECT_EQ(stopped.stop, GriStop::NotUtf8);
  EXPECT_EQ(stopped.stopLine, 1u);
  // 65536 is 258 times 254 plus 4. The 258 full pieces come from the first part alone; filling the
  // next one needs the second part, whose conversion fails, so next() drops the four letters
  // already gathered.
  std::vector<Piece> given = longLine(part, 'd', "");
  given.pop_back();  // the last four bytes want the next part
  EXPECT_EQ(stopped.pieces, given);
}

TEST(GriLines, AByteOrderMarkMakesTheTextUtf8ForTheDefaultCodePageUnlessOneIsGiven) {
  const Reading marked = readAll("\xEF\xBB\xBF[Caf\xC3\xA9]\n");
  // Ends the test here if nothing was read, since front() on an empty vector is undefined.
  ASSERT_FALSE(marked.pieces.empty());
  EXPECT_EQ(marked.pieces.front().text, "[Caf\xE9]");
  EXPECT_EQ(marked.codePage, platform::kDefaultCodePage);
  EXPECT_FALSE(marked.looksLikeUtf8);

  // A code page given stays; U+0429 is 0xD9 in 1251 and has no place in 1252.
  const std::string cyrillic = "\xEF\xBB\xBF[\xD0\xA9]\n";
  const std::vector<Piece> pieces{{"[\xD9]", 1}};
  EXPECT_EQ(readAll(cyrillic, 1251).pieces, pieces);
  // This text carries the mark as well; only the code page argument differs. With 0 the mark
  // selects the default code page, which lacks the letter.
  const Reading unmarked = readAll(cyrillic, 0);
  EXPECT_EQ(unmarked.stop, GriStop::NoCodePoint);
  EXPECT_EQ(unmarked.badCharacter, "U+0429");
}

TEST(GriLines, TextReadAsBytesLooksLikeUtf8WhenAllOfItIsAndSomeCharacterIsBeyondAscii) {
  const std::size_t part = 64 * 1024;
  struct Case {
    const char* what;
    std::string text;
    int codePage;
    bool looksLikeUtf8;
  };
  // One part that is not UTF-8 settles the answer for the whole text, whatever valid characters
  // came before it. The last row is valid UTF-8 but gives false because a code page is set.
  const Case cases[] = {
      {"UTF-8 of a code page character", "[A]\r\nCommand=caf\xC3\xA9.exe\r\n", 0, true},
      {"UTF-8 beyond the code pages", "[\xE2\x82\xAC \xF0\x9F\x98\x80]\n", 0, true},
      {"ASCII only", "[Group Info]\r\nPRGName=Main\r\n", 0, false},
      {"the group's own bytes", "[Caf\xE9]\r\n", 0, false},
      {"UTF-8, then a byte of a code page", "[Caf\xC3\xA9]\r\n[Caf\xE9]\r\n", 0, false},
      {"a character cut off by the end", "[Caf\xC3", 0, false},
      {"what follows Ctrl-Z is not read", "[Caf\xC3\xA9]\x1A\xE9", 0, true},
      {"a character across the end of a part", std::string(part - 1, 'a') + "\xC3\xA9\n", 0, true},
      {"read for a code page", "[Caf\xC3\xA9]\r\n", 1252, false},
  };
  for (const Case& c : cases) {
    const Reading reading = readAll(c.text, c.codePage);
    // Without a code page nothing is converted, so even bytes that are not UTF-8 cause no stop.
    EXPECT_EQ(reading.stop, GriStop::None) << c.what;
    EXPECT_EQ(reading.looksLikeUtf8, c.looksLikeUtf8) << c.what;
  }
}

}  // namespace
}  // namespace tavlin
