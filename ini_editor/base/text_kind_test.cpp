/*
 * Checks isTextContent, isTextFile and readCommandText on files held in memory. The first test
 * gives the same bytes to the string check and to the file check, so the two must agree. The
 * command text tests go through commandText, which returns the console output when the run is
 * ended, so one table can hold both converted text and refusal messages.
 */
#include "base/text_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_file.h"
#include "platform/program_exit.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

TEST(TextKind, UtfSixteenMarksAndNulBytesAheadOfCtrlZAreNoText) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL bytes: a plain literal would become a string that ends ahead of its
  // first NUL. A lone \xFF counts as text because a UTF-16 mark takes two bytes.
  const struct {
    std::string content;
    bool text;
  } cases[] = {
      {"", true},
      {"[a]\r\nx=1\r\n", true},
      {"\xEF\xBB\xBF[a]\r\n", true},
      {"\xFF\xFE[\0a\0]\0"s, false},
      {"\xFE\xFF\0[\0a\0]"s, false},
      {"\xFF", true},
      {"[a]\r\nx=\0\r\n"s, false},
      {"PMCC\0\0\x1a"s, false},
      // What follows a Ctrl-Z is never read as text.
      {"[a]\r\n\x1a\0\0"s, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isTextContent(c.content), c.text) << c.content;
    platform::MemoryFile file(std::make_shared<const std::string>(c.content));
    EXPECT_EQ(isTextFile(file), c.text) << c.content;
  }
}

TEST(TextKind, FindsANulBytePastTheFirstBlock) {
  std::string content(3 << 20, 'x');
  content[(2 << 20) + 5] = '\0';
  platform::MemoryFile file(std::make_shared<const std::string>(content));
  // The optional equals false only when it holds false, so a failed read (nullopt) would fail the
  // test too.
  EXPECT_EQ(isTextFile(file), false);
}

/// What readCommandText gives for `content` under code page `codePage` (0: none), or the messages
/// of the run it ended.
std::string commandText(const std::string& content, int codePage,
                        CommandText kind = CommandText::IntoCodePage) {
  testing::FakePlatform platform;
  platform.runtime.options.codePage = codePage;
  platform::MemoryFile file(std::make_shared<const std::string>(content));
  try {
    std::unique_ptr<platform::ReadableFile> text =
        readCommandText(platform.runtime, file, "X.CMD", kind);
    std::string read;
    EXPECT_TRUE(platform::readAll(*text, read));
    return read;
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
    return platform.console.output;
  }
}

TEST(TextKind, CommandTextInUtf8GoesIntoTheCodePageOrIsRefusedByLine) {
  const struct {
    std::string content;
    int codePage;
    std::string result;
  } cases[] = {
      {"+[D]W=caf\xC3\xA9.bmp\r\n", 0, "+[D]W=caf\xC3\xA9.bmp\r\n"},
      {"+[D]W=caf\xC3\xA9.bmp\r\n", 1252, "+[D]W=caf\xE9.bmp\r\n"},
      {"\xEF\xBB\xBF+[D]W=\xE2\x82\xAC\r\n", 1252, "+[D]W=\x80\r\n"},
      {"+[D]W=\xD0\x96\r\n", 1251, "+[D]W=\xC6\r\n"},
      // What follows a Ctrl-Z is never read, so never refused either.
      {"+[D]W=1\r\n\x1a\xFF", 1252, "+[D]W=1\r\n"},
      {"; one\r\n;two\n;three\r+[D]W=\xE4\xB8\xAD\r\n", 1252,
       "**** ERROR **** <X.CMD> line 4: character U+4E2D not in code page 1252\n"},
      {"+[D]W=1\r\n+[D]V=\xFF\r\n", 1252, "**** ERROR **** <X.CMD> line 2: not UTF-8 text\n"},
      {"+[D]W=\xC3\xA9\r\n", 1251,
       "**** ERROR **** <X.CMD> line 1: character U+00E9 not in code page 1251\n"},
      {"\xFF\xFE+\0", 0, "**** ERROR **** <X.CMD> is not a text file (UTF-16 or binary)\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(commandText(c.content, c.codePage), c.result) << c.content;
}

TEST(TextKind, IcmTextInUtf8StaysUtf8ForItsFileNames) {
  // Code page 1252 has no U+4E2D, so this text gets through only if Names skips the conversion.
  EXPECT_EQ(
      commandText("C:\\J\xC3\xBCrgen\\WIN.INI \xE4\xB8\xAD.CMD\r\n", 1252, CommandText::Names),
      "C:\\J\xC3\xBCrgen\\WIN.INI \xE4\xB8\xAD.CMD\r\n");
  EXPECT_EQ(commandText("A.INI A.CMD\r\nB.INI B\xFC.CMD\r\n", 1252, CommandText::Names),
            "**** ERROR **** <X.CMD> line 2: not UTF-8 text\n");
  // Without --utf8 the bytes are whatever the file holds.
  EXPECT_EQ(commandText("B.INI B\xFC.CMD\r\n", 0, CommandText::Names), "B.INI B\xFC.CMD\r\n");
}

}  // namespace
}  // namespace ormiva
