/*
 * Checks the drive table in two steps: how a DOS_DRIVES text is parsed, with its wrong entries,
 * and how names are mapped through a table filled by hand. The mapping test therefore does not
 * depend on the parser.
 */
#include "base/dos_drives.h"

#include <gtest/gtest.h>

namespace ormiva {
namespace {

TEST(DriveTable, ReadsLettersInEitherCaseAndSkipsBlanksAndEmptyEntries) {
  // The double ";" gives an empty entry, which is skipped. The folder of F keeps its trailing
  // slash, since only blanks and tabs are trimmed.
  const DriveTableParse parse = parseDriveTable(" C=/srv/win31/c ;; f = net/sys/ ;");
  ASSERT_FALSE(parse.badEntry);
  EXPECT_EQ(parse.drives['C' - 'A'], "/srv/win31/c");
  EXPECT_EQ(parse.drives['F' - 'A'], "net/sys/");
  EXPECT_EQ(parse.drives['D' - 'A'], "");
  EXPECT_FALSE(parseDriveTable("").badEntry);
  EXPECT_FALSE(parseDriveTable(" ; ").badEntry);
}

TEST(DriveTable, NamesTheFirstWrongEntry) {
  struct Case {
    const char* text;
    const char* bad;
  };
  // The expected text is the trimmed entry, so " D= " is reported as "D=". For "CD=/x;C=/c"
  // parsing stops before the valid second entry.
  for (auto [text, bad] : {Case{"C=/c;/srv/f", "/srv/f"}, Case{"1=/x", "1=/x"},
                           Case{"CD=/x;C=/c", "CD=/x"}, Case{"=/x", "=/x"}, Case{"C=/c; D= ", "D="},
                           Case{"C=/a;c=/b", "c=/b"}, Case{"\xc4=/x", "\xc4=/x"}}) {
    const DriveTableParse parse = parseDriveTable(text);
    ASSERT_TRUE(parse.badEntry) << text;
    EXPECT_EQ(*parse.badEntry, bad) << text;
  }
}

TEST(DriveTable, MapsALetterToItsFolderWithBackslashesAsSlashes) {
  DriveTable drives;
  drives['C' - 'A'] = "/srv/win31/c";
  // The trailing slash shows that no second one is added before the rest of the name.
  drives['F' - 'A'] = "sys/";
  struct Case {
    const char* name;
    const char* path;  ///< null: not mapped
  };
  // The first element names Case so that the list's type can be deduced; the others can then be
  // plain braces.
  for (auto [name, path] : {
           Case{"C:\\WINDOWS\\WIN.INI", "/srv/win31/c/WINDOWS/WIN.INI"},
           {"c:/windows/win.ini", "/srv/win31/c/windows/win.ini"},
           {"C:WIN.INI", "/srv/win31/c/WIN.INI"},
           {"F:\\PUBLIC\\WIN.CMD", "sys/PUBLIC/WIN.CMD"},
           {"C:\\", "/srv/win31/c"},
           {"C:", "/srv/win31/c"},
           {"D:\\WIN.INI", nullptr},
           {"WIN.INI", nullptr},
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
}  // namespace ormiva
