#include "base/dos_name_lookup.h"

#include <gtest/gtest.h>

#include "testing/test_fakes.h"

namespace ormiva {
namespace {

/// A Windows tree copied to a host whose names keep letter case.
testing::MemoryFileSystem mixedCaseTree() {
  testing::MemoryFileSystem files;
  for (const char* name :
       {"c/WINDOWS/WIN.INI", "c/WINDOWS/system.ini", "c/WINDOWS/Progman.ini", "c/win/A.INI",
        "c/win/a.ini", "c/data/keep.txt", "c/DATA/X.INI", "/abs/Dir/File.ini"}) {
    files.files[name] = "";
  }
  return files;
}

TEST(DosNameLookup, FindsEachPartIgnoringLetterCase) {
  testing::MemoryFileSystem files = mixedCaseTree();
  struct Case {
    const char* name;
    const char* path;
  };
  for (auto [name, path] : {
           // There as written: used as written, backslashes and all.
           Case{"c/WINDOWS/WIN.INI", "c/WINDOWS/WIN.INI"},
           {"c/windows/win.ini", "c/WINDOWS/WIN.INI"},
           {"C\\Windows\\SYSTEM.INI", "c/WINDOWS/system.ini"},
           {"c/WINDOWS/PROGMAN.INI", "c/WINDOWS/Progman.ini"},
           {"/ABS/dir/FILE.INI", "/abs/Dir/File.ini"},
           {"./c//windows/win.ini", "./c/WINDOWS/WIN.INI"},
           // Among several matches the exact spelling wins.
           {"c/win/a.ini", "c/win/a.ini"},
           // A new file keeps its spelling, in the folder found.
           {"c/windows/NEW.INI", "c/WINDOWS/NEW.INI"},
           {"C\\WINDOWS\\NEWDIR\\NEW.INI", "c/WINDOWS/NEWDIR/NEW.INI"},
           // No backtracking: "data" is spelled exactly, so DATA/X.INI is never looked at.
           {"c/data/x.ini", "c/data/x.ini"},
           // Nothing of the name is there: as written.
           {"NEW.INI", "NEW.INI"},
           {"Q:\\NEW\\NEW.INI", "Q:\\NEW\\NEW.INI"},
       }) {
    const FoundName found = findDosName(files, name);
    EXPECT_FALSE(found.ambiguous) << name;
    EXPECT_EQ(found.path, path) << name;
  }
}

TEST(DosNameLookup, SeveralMatchesWithoutTheExactSpellingAreAmbiguous) {
  testing::MemoryFileSystem files = mixedCaseTree();
  for (const char* name : {"c/win/A.ini", "c/WIN/a.Ini", "c/Data/keep.txt"}) {
    const FoundName found = findDosName(files, name);
    EXPECT_TRUE(found.ambiguous) << name;
    EXPECT_EQ(found.path, name) << name;
  }
}

}  // namespace
}  // namespace ormiva
