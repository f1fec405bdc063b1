#include "platform/dos_drives.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DriveTable, ReadsLettersInEitherCaseAndSkipsBlanksAndEmptyEntries) {
  const DriveTableParse parse = parseDriveTable(" C=/srv/win31/c ;; f = net/sys/ ;\tg=a\\b\\ ");
  ASSERT_FALSE(parse.badEntry);
  EXPECT_EQ(parse.drives['C' - 'A'], "/srv/win31/c");
  EXPECT_EQ(parse.drives['F' - 'A'], "net/sys/");
  EXPECT_EQ(parse.drives['G' - 'A'], "a\\b\\");
  EXPECT_EQ(parse.drives['D' - 'A'], "");
  EXPECT_FALSE(parseDriveTable("").badEntry);
  EXPECT_FALSE(parseDriveTable(" ; ").badEntry);
}

TEST(DriveTable, NamesTheFirstWrongEntry) {
  struct Case {
    const char* text;
    const char* bad;
  };
  for (auto [text, bad] :
       {Case{"C=/c;/srv/f", "/srv/f"}, Case{"1=/x", "1=/x"}, Case{"CD=/x;C=/c", "CD=/x"},
        Case{"=/x", "=/x"}, Case{"C=/c; D= ", "D="}, Case{"C=/a;c=/b", "c=/b"},
        Case{"\xc4=/x", "\xc4=/x"}, Case{"C:/srv/c", "C:/srv/c"}, Case{"[=/x", "[=/x"},
        Case{"C=/c ; 7=/x", "7=/x"}}) {
    const DriveTableParse parse = parseDriveTable(text);
    ASSERT_TRUE(parse.badEntry) << text;
    EXPECT_EQ(*parse.badEntry, bad) << text;
  }
}

TEST(DriveTable, MapsALetterToItsFolderWithBackslashesAsSlashes) {
  DriveTable drives;
  drives['C' - 'A'] = "/srv/win31/c";
  drives['F' - 'A'] = "sys/";
  struct Case {
    const char* name;
    const char* path;  ///< null: not mapped
  };
  for (auto [name, path] : {
           Case{"C:\\WINDOWS\\WIN.CFG", "/srv/win31/c/WINDOWS/WIN.CFG"},
           {"c:/windows/win.cfg", "/srv/win31/c/windows/win.cfg"},
           {"C:WIN.CFG", "/srv/win31/c/WIN.CFG"},
           {"F:\\PUBLIC\\LIST.TXT", "sys/PUBLIC/LIST.TXT"},
           {"C:\\", "/srv/win31/c"},
           {"C:", "/srv/win31/c"},
           {"D:\\WIN.CFG", nullptr},
           {"WIN.CFG", nullptr},
           {"CC:\\X", nullptr},
           {"C", nullptr},
       }) {
    const std::optional<std::string> mapped = mapDrive(drives, name);
    if (path) {
      EXPECT_EQ(mapped, std::optional<std::string>(path)) << name;
    } else {
      EXPECT_FALSE(mapped) << name;
    }
  }
}

}  // namespace
}  // namespace platform
