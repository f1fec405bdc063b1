#include "platform/dos_name_lookup.h"

#include <gtest/gtest.h>

#include "platform/testing/faulty_file_system.h"
#include "platform/testing/memory_file_system.h"

namespace platform {
namespace {

/// A Windows tree copied to a host whose names keep letter case.
testing::MemoryFileSystem mixedCaseTree() {
  testing::MemoryFileSystem files;
  for (const char* name :
       {"c/WINDOWS/WIN.CFG", "c/WINDOWS/system.cfg", "c/WINDOWS/Progman.cfg", "c/win/A.CFG",
        "c/win/a.cfg", "c/data/keep.txt", "c/DATA/X.CFG", "/abs/Dir/File.cfg"}) {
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
           Case{"c/WINDOWS/WIN.CFG", "c/WINDOWS/WIN.CFG"},
           {"c/windows/win.cfg", "c/WINDOWS/WIN.CFG"},
           {"C\\Windows\\SYSTEM.CFG", "c/WINDOWS/system.cfg"},
           {"c/WINDOWS/PROGMAN.CFG", "c/WINDOWS/Progman.cfg"},
           {"/ABS/dir/FILE.CFG", "/abs/Dir/File.cfg"},
           {"./c//windows/win.cfg", "./c/WINDOWS/WIN.CFG"},
           // Among several matches the exact spelling wins.
           {"c/win/a.cfg", "c/win/a.cfg"},
           // A new file keeps its spelling, in the folder found.
           {"c/windows/NEW.CFG", "c/WINDOWS/NEW.CFG"},
           {"C\\WINDOWS\\NEWDIR\\NEW.CFG", "c/WINDOWS/NEWDIR/NEW.CFG"},
           // No backtracking: "data" is spelled exactly, so DATA/X.CFG is never looked at.
           {"c/data/x.cfg", "c/data/x.cfg"},
           // Nothing of the name is there: as written.
           {"NEW.CFG", "NEW.CFG"},
           {"Q:\\NEW\\NEW.CFG", "Q:\\NEW\\NEW.CFG"},
       }) {
    const FoundName found = findDosName(files, name);
    EXPECT_FALSE(found.ambiguous) << name;
    EXPECT_EQ(found.path, path) << name;
  }
}

TEST(DosNameLookup, SeveralMatchesWithoutTheExactSpellingAreAmbiguous) {
  testing::MemoryFileSystem files = mixedCaseTree();
  for (const char* name : {"c/win/A.cfg", "c/WIN/a.Cfg", "c/Data/keep.txt"}) {
    const FoundName found = findDosName(files, name);
    EXPECT_TRUE(found.ambiguous) << name;
    EXPECT_EQ(found.path, name) << name;
  }
}

TEST(DosNameLookup, AFolderThatCannotBeListedIsAnErrorNotAMissingName) {
  testing::MemoryFileSystem files = mixedCaseTree();
  testing::FaultyFileSystem faulty(files);
  faulty.failError = EACCES;
  faulty.shouldFail = [](const testing::FileOperation& op) {
    return op.kind == testing::FileOperation::ListFolder && op.name == "c/WINDOWS";
  };
  const FoundName found = findDosName(faulty, "c/windows/SYSTEM.CFG");
  EXPECT_EQ(found.error, EACCES);
  EXPECT_EQ(found.path, "c/windows/SYSTEM.CFG");
  // A missing folder is no error: the name is new.
  EXPECT_EQ(findDosName(files, "c/nothere/x/NEW.CFG").error, 0);
}

}  // namespace
}  // namespace platform
