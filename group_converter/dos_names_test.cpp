/*
 * Checks the drive list parser and the name look-up without touching the disk: the parser gets
 * literal texts, and the look-up runs on an in-memory file system whose folders follow from the
 * file names put into it. Both use tables of cases, with the input printed on failure.
 */
#include "dos_names.h"

#include <gtest/gtest.h>

#include "test_fake_files.h"

namespace tavlin {
namespace {

TEST(DriveList, ReadsLettersInEitherCaseIgnoringBlanksAndEmptyEntries) {
  // The doubled ";" and the blank after the last one are the empty entries. Backslashes inside a
  // folder are kept as written.
  const DriveList list = readDriveList("  c = /srv/win31/c ;;F=net\\sys\\; ");
  ASSERT_FALSE(list.wrongEntry);
  EXPECT_EQ(list.folders[2], "/srv/win31/c");
  EXPECT_EQ(list.folders[5], "net\\sys\\");
  EXPECT_EQ(list.folders[3], "");
  EXPECT_FALSE(readDriveList("").wrongEntry);
}

TEST(DriveList, TheFirstWrongEntryIsNamed) {
  struct Case {
    const char* text;
    const char* wrong;
  };
  // "[" is the character right after "Z", so it tests the upper end of the letter range.
  for (const auto& [text, wrong] :
       {Case{"C:/srv/c", "C:/srv/c"}, Case{"C=/c ; 7=/x", "7=/x"}, Case{"[=/x", "[=/x"},
        Case{"CD=/x", "CD=/x"}, Case{"C=", "C="}, Case{"C=/c;c=/d", "c=/d"}}) {
    const DriveList list = readDriveList(text);
    ASSERT_TRUE(list.wrongEntry) << text;
    EXPECT_EQ(*list.wrongEntry, wrong) << text;
  }
}

TEST(HostPath, MapsDriveLettersAndFindsEachPartIgnoringLetterCase) {
  test::FakeFileSystem files;
  // "groups2" must not be taken for "GROUPS", and the two files in "twice" differ in letter case
  // alone.
  for (const char* name : {"c/GROUPS/main.grp", "c/GROUPS/Accessor.GRP", "c/groups2/x.gri",
                           "c/twice/A.GRP", "c/twice/a.grp"}) {
    files.files[name] = "";
  }
  DriveFolders drives;
  // The final slash shows that no second one is added when the rest is appended.
  drives[2] = "c/";
  struct Case {
    const char* name;
    const char* path;  ///< null: ambiguous
  };
  for (const auto& [name, path] : {
           Case{"C:\\GROUPS\\MAIN.GRP", "c/GROUPS/main.grp"},
           {"c:groups\\accessor.grp", "c/GROUPS/Accessor.GRP"},
           {"C:\\Groups\\NEW.GRI", "c/GROUPS/NEW.GRI"},  // a new file keeps its spelling
           {"C:\\NODIR\\NEW.GRI", "c/NODIR/NEW.GRI"},
           {"C:\\TWICE\\a.grp", "c/twice/a.grp"},  // the exact spelling wins
           {"C:\\TWICE\\A.Grp", nullptr},
           {"c/GROUPS/main.grp", "c/GROUPS/main.grp"},
           {"D:\\MAIN.GRP", "D:\\MAIN.GRP"},  // an unmapped letter: as written
           {"NEW.GRP", "NEW.GRP"},
       }) {
    const std::optional<std::string> found = hostPath(files, drives, name);
    if (path) {
      EXPECT_EQ(found, std::optional<std::string>(path)) << name;
    } else {
      EXPECT_FALSE(found) << name;
    }
  }
}

}  // namespace
}  // namespace tavlin
