/*
 * Searches comma or blank separated lists and edits them inside key lines, comparing the written
 * text exactly. The edits rest on the search: append and prepend write nothing new when it finds
 * the element, and remove cuts at the position it gives. The line and its value are passed
 * separately, so the rows must keep the two in step.
 */
#include "rewrite/line_lists.h"

#include <gtest/gtest.h>

#include <string>

namespace ormiva {
namespace {

// Positions count from 1 because 0 means not found. An element has to fill the whole stretch
// between separators: "A" is not found in "AB,C", nor "B" in "AB".
TEST(FindListItem, ElementsStartAfterCommaOrBlankAndEndAtOne) {
  struct Case {
    const char* list;
    const char* element;
    std::size_t position;
  };
  for (auto [list, element, position] : {
           Case{"VTDA,VTDAPI", "VTDAPI", 6},
           {"A B,C", "B", 3},
           {"AB,C", "A", 0},
           {"A,,B", "B", 4},
           {"A  B", "B", 4},
           {"AB", "B", 0},
           {"A\tB", "B", 0},  // a tab is no separator
           {"A,B", "", 0},
           {"", "A", 0},
           {"a,Bc,b", "B", 6},
           {"x,y", "X", 1},
       }) {
    EXPECT_EQ(findListItem(list, element), position) << list << " / " << element;
  }
}

std::string append(std::string_view line, std::string_view value, std::string_view element) {
  std::string out;
  appendListValue(line, value, element, out);
  return out;
}

// The search looks at the value but the text is added to the line, so the blanks round "=" in
// "load = a b" survive.
TEST(ListEdits, Append) {
  struct Case {
    const char* line;
    const char* value;
    const char* element;
    const char* written;
  };
  for (auto [line, value, element, written] : {
           Case{"Devices=a,b", "a,b", ",x", "Devices=a,b,x"},
           {"load=a b", "a b", "x", "load=a b x"},
           {"load = a b", "a b", "x", "load = a b x"},
           {"load=a X", "a X", "x", "load=a X"},  // already there in another letter case
           {"Devices=a,x", "a,x", ",X", "Devices=a,x"},
           // To an empty value the element goes without its separator.
           {"Devices=", "", ",x", "Devices=x"},
           {"Devices =", "", "x", "Devices =x"},
           // A key line without "=" gets one, so the element does not run into the key.
           {"Devices", "", ",x", "Devices=x"},
       }) {
    EXPECT_EQ(append(line, value, element), written) << line << " + " << element;
  }
}

// A changed line is rebuilt from the command's key, so "LOAD" becomes "load". When the element is
// already there the line is returned as it was, and "Path" stays although the command says "PATH".
TEST(ListEdits, PrependWritesTheCommandsKey) {
  struct Case {
    const char* line;
    const char* value;
    const char* key;
    const char* element;
    const char* written;
  };
  for (auto [line, value, key, element, written] : {
           Case{"LOAD=clock.exe", "clock.exe", "load", "nwpopup.exe", "load=nwpopup.exe clock.exe"},
           {"Path=a,b", "a,b", "Path", "x,", "Path=x,a,b"},
           {"Path= a,b", "a,b", "Path", "x,", "Path=x, a,b"},  // after "=" as it stands
           {"Path=", "", "Path", "x,", "Path=x"},
           {"Path=", "", "Path", "x", "Path=x "},
           {"Path=a,X,b", "a,X,b", "Path", "x,", "Path=a,X,b"},
           {"Path=a x", "a x", "PATH", "x", "Path=a x"},
       }) {
    std::string out;
    prependListValue(line, value, key, element, out);
    EXPECT_EQ(out, written) << line << " + " << element;
  }
}

// In "a, b, c" the element "b" is at position 4. The "a" in front is copied, the comma and blank
// at positions 2 and 3 go, and the rest from position 5 on is ", c", which gives "k=a, c". A first
// element takes the separator behind it along instead.
TEST(ListEdits, RemoveTakesUpToTwoSeparatorsInFront) {
  struct Case {
    const char* value;
    const char* element;
    const char* written;
  };
  for (auto [value, element, written] : {
           Case{"a,b,c", "b", "k=a,c"},
           {"a,b,c", "a", "k=b,c"},
           {"a,b,c", "c", "k=a,b"},
           {"a, b, c", "b", "k=a, c"},
           {"x", "x", "k="},
           {"a,b", "b", "k=a"},
           {"b", "b", "k="},
           {"a,b,b", "B", "k=a,b"},  // only the first occurrence goes
           {"a  b", "b", "k=a"},
           {"a,b", "c", "K = a,b"},   // not there: the line as it was
           {"a,b", ",b", "K = a,b"},  // the element is looked for as written
           {"a,,b", ",b", "k=a"},
       }) {
    std::string out;
    // The line spells its key "K" with blanks round "=", the command spells it "k", so the result
    // shows whether the line was rebuilt or passed through.
    removeListValue(std::string("K = ") + value, value, "k", element, out);
    EXPECT_EQ(out, written) << value << " - " << element;
  }
}

TEST(ListEdits, WrittenForms) {
  std::string out;
  rewrittenKeyLine("Font", "Arial", out);
  EXPECT_EQ(out, "Font=Arial");
  // The semicolon makes 256 characters of 255; none may be cut off at the end.
  commentedLine(std::string(255, 'x'), out);
  EXPECT_EQ(out.size(), 256u);
  EXPECT_EQ(out[0], ';');
  uncommentedKeyLine(";;a=b", out);
  EXPECT_EQ(out, ";a=b");
  uncommentedHeader(";[Fonts]  ", out);
  EXPECT_EQ(out, "[Fonts]");
}

}  // namespace
}  // namespace ormiva
