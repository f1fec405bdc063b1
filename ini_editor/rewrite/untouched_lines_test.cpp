#include "rewrite/untouched_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_file.h"

namespace ormiva {
namespace {

TEST(UntouchedLines, RunEndsAtTheFirstLineTheRewriteWouldChangeOrMustSee) {
  struct Case {
    std::string bytes;
    const char* lineEnd;
    std::size_t length;
  };
  for (const auto& [bytes, lineEnd, length] : {
           Case{"a=1\r\nb=2\r\n", "\r\n", 10},
           {"a=1\nb=2\n", "\n", 8},
           {"a=1\r\nb=2", "\r\n", 5},           // the last line is not whole
           {"a=1\r\nb=2\r", "\r\n", 5},         // nor is one whose LF may follow
           {"a=1\r\nb=2\n", "\r\n", 5},         // a lone LF in a CR LF file
           {"a=1\nb=2\r\n", "\n", 4},           // a CR LF in an LF file
           {"a=1\r\nb=2\rc=3\r\n", "\r\n", 5},  // a lone CR
           {"a=1\r\nb=2\r\r\n", "\r\n", 5},
           {"a=1\r\n\r\nb=2\r\n", "\r\n", 5},  // a blank line is dropped
           {"a=1\r\n \t\r\n", "\r\n", 5},
           {"a=1\r\nb=2 \r\n", "\r\n", 5},  // trailing blanks are cut
           {"a=1\r\nb=2\t\r\n", "\r\n", 5},
           {"a=1\r\nb\x1a=2\r\n", "\r\n", 5},  // Ctrl-Z ends the file
           {"a=1\r\n\x1a", "\r\n", 5},
           {"a=1\r\n[s]\r\n", "\r\n", 5},  // headers open another section
           {"a=1\r\n[\r\n", "\r\n", 5},
           {"a=1\r\n;[s]\r\n", "\r\n", 5},
           {"a=1\r\n;[", "\r\n", 5},
           {"a=1\r\n;", "\r\n", 5},
           {" [s]\r\n;c\r\n; [s]\r\n;\r\n", "\r\n", 20},  // key lines and comments
           {std::string("a\0b\r\n", 5), "\r\n", 5},
           {"", "\r\n", 0},
           {"\r\n", "\r\n", 0},
           {"[s]\r\na=1\r\n", "\r\n", 0},
       }) {
    EXPECT_EQ(untouchedLinesLength(bytes, lineEnd), length) << '"' << bytes << '"';
  }
}

TEST(UntouchedLines, LongLinesUpToTheLimit) {
  std::string longest(kMaxIniLineLength, 'x');
  EXPECT_EQ(untouchedLinesLength(longest + "\r\n", "\r\n"), kMaxIniLineLength + 2);
  // One more is a run-time error, which only the line by line path reports.
  EXPECT_EQ(untouchedLinesLength("a\r\n" + longest + "x\r\n", "\r\n"), 3u);
}

}  // namespace
}  // namespace ormiva
