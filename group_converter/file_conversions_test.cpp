// The /d and /c runs on an in-memory file system: failures that a real disk rarely shows.
#include "file_conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "group_layout.h"
#include "program_exit.h"
#include "test_fake_files.h"
#include "test_group_image.h"
#include "test_process.h"

namespace tavlin {
namespace {

using test::FakeFileSystem;
using test::GroupImage;

/// What a run showed on the console and its exit code (0 when it returned).
struct Outcome {
  std::string console;
  int exitCode = 0;
};

Outcome decompile(FakeFileSystem& files) {
  std::ostringstream console;
  try {
    decompileGroupFile(
        files, {}, "a.grp", "a.gri", false, [] { return std::tm{}; }, console);
  } catch (const ProgramExit& exit) {
    return {console.str(), exit.code};
  }
  return {console.str(), 0};
}

Outcome create(FakeFileSystem& files) {
  std::ostringstream console;
  try {
    createGroupFile(files, {}, "a.grp", "a.gri", false, console);
  } catch (const ProgramExit& exit) {
    return {console.str(), exit.code};
  }
  return {console.str(), 0};
}

/// The GRI file there before each run: 40 bytes, so a first read of 40 ends at a line end.
const std::string kOldGri = "[Group Info]\r\nPRGName=T\r\n[A]\r\nIconNr=1\r\n";

/// A valid group of one item, long enough to take several reads of `chunk` bytes.
std::string oneItemGroup() {
  GroupImage image = GroupImage::group(1, 80, 36);
  image.word(34, 40).text(36, "G").record(40, 64, 66, 0).text(64, "A").text(66, "a");
  return image.bytes();
}

TEST(FileConversions, DecompileThroughShortReadsWritesTheWholeGriFile) {
  FakeFileSystem files;
  files.chunk = 7;  // reads and writes of a few bytes each
  files.files["a.grp"] = oneItemGroup();
  EXPECT_EQ(decompile(files).exitCode, 0);
  const std::string& gri = files.files["a.gri"];
  EXPECT_TRUE(gri.ends_with("\r\n[A]\r\nCommand=a\r\nIconPosX=0\r\nIconPosY=0\r\nIconNr=0\r\n"))
      << gri;
}

TEST(FileConversions, FailuresAreReportedWithTheirReason) {
  struct Case {
    const char* what;
    bool creating;
    int FakeFileSystem::*fault;
    int error;
    std::string console;
    int exitCode;
  };
  const Case cases[] = {
      {"GRP read fails past the header", false, &FakeFileSystem::readError, EIO,
       "Can't read inputfile <a.grp>: Input/output error\n", 4},
      {"GRI close fails", false, &FakeFileSystem::closeError, ENOSPC,
       "Can't write outputfile <a.gri>: No space left on device\n", 6},
      {"GRI read fails", true, &FakeFileSystem::readError, EIO,
       "Can't read GRI-File <a.gri>: Input/output error\n", 4},
      {"GRP write fails", true, &FakeFileSystem::writeError, ENOSPC,
       "0-1\nCan't write outfile <a.grp>: No space left on device\n", 2},
      {"GRP close fails", true, &FakeFileSystem::closeError, EIO,
       "10\nCan't write outfile <a.grp>: Input/output error\n", 2},
  };
  for (const Case& c : cases) {
    FakeFileSystem files;
    files.chunk = 40;
    files.files["a.grp"] = oneItemGroup();
    files.files["a.gri"] = kOldGri;
    files.*c.fault = c.error;
    const Outcome outcome = c.creating ? create(files) : decompile(files);
    EXPECT_EQ(outcome.console, c.console) << c.what;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what;
    if (c.fault == &FakeFileSystem::readError && !c.creating) {
      EXPECT_EQ(files.files["a.gri"], kOldGri) << c.what;  // nothing written for a bad group
    }
    if (c.creating && c.fault != &FakeFileSystem::readError) {
      // The old group is back under its name, and the backup made for it is gone again.
      EXPECT_EQ(files.files["a.grp"], oneItemGroup()) << c.what;
      EXPECT_FALSE(files.files.contains("a.grb")) << c.what;
    }
  }
}

TEST(FileConversions, DosNamesReachTheFilesOfAnotherLetterCase) {
  DriveFolders drives;
  drives['C' - 'A'] = "c";
  const std::string grp = "C:\\GROUPS\\MAIN.GRP";
  const std::string gri = "C:\\GROUPS\\MAIN.GRI";
  auto createInto = [&](FakeFileSystem& files) {
    std::ostringstream console;
    createGroupFile(files, drives, grp, gri, false, console);
    return console.str();
  };
  {
    // The backup is named after the file found.
    FakeFileSystem files;
    files.files["c/groups/main.grp"] = "old group";
    files.files["c/groups/Main.gri"] = kOldGri;
    EXPECT_EQ(createInto(files), "10");
    EXPECT_EQ(files.files.at("c/groups/main.grb"), "old group");
    EXPECT_EQ(files.files.at("c/groups/main.grp").substr(0, 4), "PMCC");
    EXPECT_EQ(files.files.size(), 3u);
  }
  {
    // An old backup made on DOS is found and kept.
    FakeFileSystem files;
    files.files["c/groups/main.grp"] = "old group";
    files.files["c/groups/MAIN.GRB"] = "oldest group";
    files.files["c/groups/main.gri"] = kOldGri;
    EXPECT_EQ(createInto(files), "10");
    EXPECT_EQ(files.files.at("c/groups/MAIN.GRB"), "oldest group");
    EXPECT_EQ(files.files.size(), 3u);
  }
  {
    // Decompiling names the files as written and writes the GRI file found.
    FakeFileSystem files;
    files.files["c/Groups/Main.Grp"] = oneItemGroup();
    files.files["c/Groups/main.gri"] = kOldGri;
    std::ostringstream console;
    decompileGroupFile(
        files, drives, grp, gri, false, [] { return std::tm{}; }, console);
    EXPECT_NE(files.files.at("c/Groups/main.gri").find("; Source File <C:\\GROUPS\\MAIN.GRP>"),
              std::string::npos);
    EXPECT_EQ(files.files.size(), 2u);
  }
}

TEST(FileConversions, AnAmbiguousNameIsAFileThatCantBeOpenedOrCreated) {
  DriveFolders drives;
  drives['C' - 'A'] = "c";
  FakeFileSystem files;
  files.files["c/main.grp"] = oneItemGroup();
  files.files["c/MAIN.grp"] = oneItemGroup();
  files.files["c/a.gri"] = kOldGri;
  files.files["c/A.gri"] = kOldGri;
  const auto before = files.files;
  struct Case {
    bool creating;
    const char* grp;
    const char* gri;
    std::string console;
    int exitCode;
  };
  for (const Case& c :
       {Case{false, "C:MAIN.GRP", "C:NEW.GRI", "Can't open inputfile <C:MAIN.GRP>\n", 4},
        Case{false, "C:main.grp", "C:\\A.GRI", "Can't create outputfile <C:\\A.GRI>\n", 6},
        Case{true, "C:NEW.GRP", "C:A.GRI", "Can't open GRI-File\n", 4},
        Case{true, "C:Main.grp", "C:a.gri", "Can't create outfile <C:Main.grp>\n", 2}}) {
    std::ostringstream console;
    int exitCode = 0;
    try {
      if (c.creating) {
        createGroupFile(files, drives, c.grp, c.gri, false, console);
      } else {
        decompileGroupFile(
            files, drives, c.grp, c.gri, false, [] { return std::tm{}; }, console);
      }
    } catch (const ProgramExit& exit) {
      exitCode = exit.code;
    }
    EXPECT_EQ(console.str(), c.console) << c.grp;
    EXPECT_EQ(exitCode, c.exitCode) << c.grp;
    EXPECT_EQ(files.files, before) << c.grp;
  }
}

/// Index of the first call of `kind` on `name` in `log`, or 0.
int indexOf(const std::vector<test::FileCall>& log, test::FileCall::Kind kind,
            const std::string& name) {
  const auto found = std::find_if(log.begin(), log.end(), [&](const test::FileCall& call) {
    return call.kind == kind && call.name == name;
  });
  return found == log.end() ? 0 : found->index;
}

// What the run says when the backup cannot be made, or a failed write cannot be undone whole.
TEST(FileConversions, BackupAndRollBackFailuresAreReported) {
  using test::FileCall;
  struct Case {
    const char* what;
    int writeError;       ///< errno of every write, or 0
    FileCall::Kind kind;  ///< the call that fails besides
    const char* name;     ///< on this file
    std::string console;
    const char* oldGroupIn;  ///< where the old group is afterwards
  };
  const Case cases[] = {
      {"backup rename fails", 0, FileCall::Rename, "a.grp",
       "Can't rename <a.grp> to <a.grb>: Input/output error\n", "a.grp"},
      {"renaming the backup back fails", ENOSPC, FileCall::Rename, "a.grb",
       "0-1\nCan't write outfile <a.grp>: No space left on device\n"
       "Can't rename <a.grb> back to <a.grp>: Input/output error\n",
       "a.grb"},
      {"removing the new file fails", ENOSPC, FileCall::Unlink, "a.grp.tmp1",
       "0-1\nCan't write outfile <a.grp>: No space left on device\n"
       "Can't delete <a.grp.tmp1>: Input/output error\n",
       "a.grp"},
  };
  for (const Case& c : cases) {
    auto setUp = [&c] {
      FakeFileSystem files;
      files.files["a.grp"] = "old group";
      files.files["a.gri"] = kOldGri;
      files.writeError = c.writeError;
      return files;
    };
    // A run without the extra failure tells the number of the call to fail.
    FakeFileSystem probe = setUp();
    create(probe);
    FakeFileSystem files = setUp();
    files.failAt = indexOf(probe.log, c.kind, c.name);
    ASSERT_NE(files.failAt, 0) << c.what;
    const Outcome outcome = create(files);
    EXPECT_EQ(outcome.console, c.console) << c.what;
    EXPECT_EQ(outcome.exitCode, 2) << c.what;
    EXPECT_EQ(files.files[c.oldGroupIn], "old group") << c.what;
  }
}

TEST(FileConversions, IconsThatDoNotFitAreCountedInOneWarning) {
  // The old group holds 84 items "T"; the 54 first have 1164 bytes of images each, as many as fit
  // (2473 bytes without images). With a 200-character command each, the new group takes 19273
  // bytes without images, and room is left for 39 of them.
  GroupInfo old;
  old.title = "G";
  std::string gri = "[Group Info]\r\nPRGName=G\r\n";
  for (int i = 0; i < 84; ++i) {
    GroupItem& item = old.items.emplace_back();
    item.title.emplace(1, 'T');  // not = "T": g++ 12 -O3 warns falsely (restrict)
    item.icon = {std::vector<std::uint8_t>(12, 1), std::vector<std::uint8_t>(128, 2),
                 std::vector<std::uint8_t>(1024, 3)};
    gri += test::concat({"[T]\r\nCommand=", std::string(200, 'c'), "\r\n"});
  }
  const std::vector<std::uint8_t> oldImage = layOutGroupWithIcons(old).value().bytes;
  FakeFileSystem files;
  files.files["a.grp"] = std::string(oldImage.begin(), oldImage.end());
  files.files["a.gri"] = gri;
  const Outcome outcome = create(files);
  EXPECT_EQ(outcome.console,
            "Warning: 15 items lost their icon: the group would not fit 65535 bytes\n10");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(files.files["a.grp"].size(), 19273 + 39 * 1164);
}

}  // namespace
}  // namespace tavlin
