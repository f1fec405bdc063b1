/*
 * Checks the reader and the writer against files held in memory by a fake platform. The reader
 * cases cover line ends, the length limits, Ctrl-Z and the UTF-8 mark. Some of them use buffers of
 * three or four bytes, so that a line end, a line or the mark meets the edge of a chunk. The
 * writer case compares the bytes that are in the file after close.
 */
#include "base/text_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/program_exit.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

// Returns the lines readLine gives until it reports the end, using the default buffer size.
// `loneLf`, when given, is set after the last line, which shows that later lines leave the first
// line's answer alone.
std::vector<std::string> readAll(const std::string& content, LongLines mode,
                                 bool* loneLf = nullptr) {
  testing::FakePlatform platform;
  platform.files.files["f"] = content;
  auto file = platform.files.openRead("f");
  LineReader reader(*file, "f", platform.console, mode);
  std::vector<std::string> lines;
  std::string line;
  while (reader.readLine(line))
    lines.push_back(line);
  if (loneLf)
    *loneLf = reader.firstLineEndedWithLoneLf();
  return lines;
}

TEST(LineReader, DosAndUnixLineEnds) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(readAll("a\r\nb\r\n", LongLines::Keep), (Lines{"a", "b"}));
  EXPECT_EQ(readAll("a\nb", LongLines::Keep), (Lines{"a", "b"}));
  // Two CRs in a row are two line ends, since only an LF is swallowed after a CR; two LFs likewise
  // enclose an empty line.
  EXPECT_EQ(readAll("a\r\rb\n\nc", LongLines::Keep), (Lines{"a", "", "b", "", "c"}));
  // The literal is split because the hex escape would otherwise take the "c" as another digit.
  EXPECT_EQ(readAll("a\r\nb\x1a"
                    "c\r\n",
                    LongLines::Keep),
            (Lines{"a", "b"}));
  EXPECT_EQ(readAll("", LongLines::Keep), Lines{});
  // A line end alone makes one empty line, whereas the empty file above makes none.
  EXPECT_EQ(readAll("\r\n", LongLines::Keep), Lines{""});
}

TEST(LineReader, ReportsLoneLfOfFirstLine) {
  bool loneLf = false;
  readAll("a\nb\r\n", LongLines::Keep, &loneLf);
  EXPECT_TRUE(loneLf);
  // The lone LF of the second line must not count.
  readAll("a\r\nb\n", LongLines::Keep, &loneLf);
  EXPECT_FALSE(loneLf);
}

TEST(LineReader, CutsOrKeepsLongLines) {
  std::string longLine(300, 'x');
  EXPECT_EQ(readAll(longLine + "\r\ny", LongLines::Cut),
            (std::vector<std::string>{std::string(255, 'x'), "y"}));
  EXPECT_EQ(readAll(longLine + "\r\ny", LongLines::Keep),
            (std::vector<std::string>{longLine, "y"}));
  // A CR LF split across two buffer fills still counts as one line end.
  std::string big(64 * 1024 - 1, 'a');
  EXPECT_EQ(readAll(big + "\r\nz", LongLines::Keep), (std::vector<std::string>{big, "z"}));
}

TEST(LineReader, TellsWhichLinesWereCut) {
  testing::FakePlatform platform;
  // One character over the limit, exactly at the limit, and a short last line without a line end:
  // only the first is cut, and the flag must fall back to false afterwards.
  platform.files.files["f"] = std::string(256, 'x') + "\r\n" + std::string(255, 'x') + "\ny";
  auto file = platform.files.openRead("f");
  LineReader reader(*file, "f", platform.console, LongLines::Cut);
  std::vector<bool> cut;
  std::string line;
  while (reader.readLine(line))
    cut.push_back(reader.lastLineWasCut());
  EXPECT_EQ(cut, (std::vector<bool>{true, false, false}));
}

TEST(LineReader, RefusesIniLineOverOneMebibyte) {
  try {
    // One byte over the limit and no line end: the length is checked as pieces are added, so the
    // error does not wait for the line to be complete.
    readAll(std::string(kMaxIniLineLength + 1, 'x'), LongLines::Keep);
    FAIL() << "no run-time error";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, kLineTooLong);
  }
}

TEST(LineReader, BufferedBytesStartAtTheNextLine) {
  testing::FakePlatform platform;
  // Three-byte reads: "a\r\n" | "b=1" | "\r\nc" | "=2\r" | "\nd\n" — the LF of a CR ends up at the
  // start of the next read, which the buffered bytes leave out.
  platform.files.files["f"] = "a\r\nb=1\r\nc=2\r\nd\n";
  auto file = platform.files.openRead("f");
  LineReader reader(*file, "f", platform.console, LongLines::Keep, 3);
  std::string line;
  ASSERT_TRUE(reader.readLine(line));
  EXPECT_EQ(reader.bufferedBytes(), "b=1");
  ASSERT_TRUE(reader.readLine(line));
  EXPECT_EQ(line, "b=1");
  // Finishing "b=1" took the next chunk, "\r\nc"; its CR and LF are used up, which leaves "c".
  EXPECT_EQ(reader.bufferedBytes(), "c");
  ASSERT_TRUE(reader.readLine(line));
  EXPECT_EQ(line, "c=2");
  // "c=2" ended at a CR that was the last byte of its chunk, so bufferedBytes reads on and drops
  // the LF before it returns.
  EXPECT_EQ(reader.bufferedBytes(), "d\n");
  // Two bytes are "d" and its LF, a whole line as skipBuffered demands; the file has nothing after
  // it.
  reader.skipBuffered(2);
  EXPECT_EQ(reader.bufferedBytes(), "");
  EXPECT_FALSE(reader.readLine(line));
}

TEST(LineReader, AUtf8MarkIsNoPartOfTheFirstLine) {
  struct Case {
    std::string content;
    std::size_t bufferSize;
    std::vector<std::string> lines;
    bool marked;
  };
  // With three bytes the mark fills the first chunk exactly, so the reader must go on to the next
  // chunk or find the end of the file. A mark further in, or only two of its bytes, stays in the
  // line.
  const Case cases[] = {
      {"\xEF\xBB\xBF[a]\r\nx=1\r\n", kReadBufferSize, {"[a]", "x=1"}, true},
      // The buffer holds the mark alone, then the lines.
      {"\xEF\xBB\xBF[a]\r\nx=1\r\n", 3, {"[a]", "x=1"}, true},
      {"\xEF\xBB\xBF", 3, {}, true},
      {"\xEF\xBB\xBF\r\n", 4, {""}, true},
      // Only at the start of the file, and only whole.
      {"a\r\n\xEF\xBB\xBF"
       "b\r\n",
       4,
       {"a",
        "\xEF\xBB\xBF"
        "b"},
       false},
      {"\xEF\xBB"
       "a",
       kReadBufferSize,
       {"\xEF\xBB"
        "a"},
       false},
      {"", kReadBufferSize, {}, false},
  };
  for (const Case& c : cases) {
    testing::FakePlatform platform;
    platform.files.files["f"] = c.content;
    auto file = platform.files.openRead("f");
    LineReader reader(*file, "f", platform.console, LongLines::Keep, c.bufferSize);
    // Asked before any line is read, so this call does the first read itself; the lines that
    // follow must still be complete.
    EXPECT_EQ(reader.startsWithUtf8Mark(), c.marked) << c.content;
    std::vector<std::string> lines;
    for (std::string line; reader.readLine(line);)
      lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.content << " in pieces of " << c.bufferSize;
    // The answer must outlast the chunk it was taken from.
    EXPECT_EQ(reader.startsWithUtf8Mark(), c.marked) << c.content;
  }
}

TEST(LineWriter, WritesChosenLineEnds) {
  testing::FakePlatform platform;
  auto file = platform.files.create("out");
  LineWriter writer(*file, "out", platform.console);
  writer.writeLine("a");
  // Holds from the next line end on; the CR LF already written for "a" stays.
  writer.setLineEnd(LineWriter::LineEnd::Lf);
  writer.write("b");
  writer.endLine();
  writer.close();
  EXPECT_EQ(platform.files.files["out"], "a\r\nb\n");
}

}  // namespace
}  // namespace ormiva
