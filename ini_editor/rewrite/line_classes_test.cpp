/*
 * Pins down how an INI line is prepared, classified by its first characters and, for headers,
 * turned into a section name.
 */
#include "rewrite/line_classes.h"

#include <gtest/gtest.h>

#include <string>

namespace ormiva {
namespace {

TEST(LineClasses, ClassifiesByFirstColumns) {
  struct Case {
    const char* line;
    LineClass lineClass;
  };
  // Only the first row has to name Case: the element type of the list is deduced from it, and the
  // plain braces below convert to it.
  for (auto [line, lineClass] : {
           Case{"", LineClass::Blank},
           {";[Fonts]", LineClass::CommentedHeader},
           {";[", LineClass::ShortComment},
           {";", LineClass::ShortComment},
           {";x", LineClass::ShortComment},
           {";xy", LineClass::LongComment},
           {"; [Fonts]", LineClass::LongComment},
           {"[Windows]", LineClass::SectionHeader},
           {"[", LineClass::SectionHeader},
           {" [Windows]", LineClass::KeyLine},
           {"DEVICE", LineClass::KeyLine},
           {"=x", LineClass::KeyLine},
       }) {
    EXPECT_EQ(classifyLine(line), lineClass) << '"' << line << '"';
  }
}

TEST(LineClasses, PreparingDropsTrailingBlanksAndTabsOnly) {
  // The leading blanks have to survive, since they decide the class: " [Windows]" is a key line,
  // not a header.
  std::string line = " \t a = b \t ";
  trimLineEnd(line);
  EXPECT_EQ(line, " \t a = b");
  // Without trimming, this line would be a KeyLine, as it is not empty and starts with neither ";"
  // nor "[".
  line = " \t \t";
  trimLineEnd(line);
  EXPECT_EQ(classifyLine(line), LineClass::Blank);
}

TEST(LineClasses, SectionNamesKeepEverythingAndIgnoreCase) {
  std::string name;
  headerSectionName("[Windows]", name);
  EXPECT_EQ(name, "[WINDOWS]");
  // Text behind the bracket stays in the name, so this header and "[Windows]" name two different
  // sections.
  headerSectionName("[Windows] ;x", name);
  EXPECT_EQ(name, "[WINDOWS] ;X");
  commentedHeaderSectionName(";[Fonts] \t", name);
  EXPECT_EQ(name, "[FONTS]");
  commentedHeaderSectionName(";[ä-Fonts]", name);
  EXPECT_EQ(name, "[ä-FONTS]");  // only a to z change
}

}  // namespace
}  // namespace ormiva
