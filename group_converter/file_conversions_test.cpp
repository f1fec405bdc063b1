// The /d and /c runs on an in-memory file system: failures that a real disk rarely shows.
#include "file_conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "group_layout.h"
#include "platform/testing/faulty_file_system.h"
#include "platform/testing/memory_file_system.h"
#include "testing/group_image.h"
#include "testing/tavlin_run.h"

namespace tavlin {
namespace {

using platform::testing::FileOperation;
using test::Files;
using test::GroupImage;

/// Files in memory, whose calls can be made to fail.
struct TestFiles {
  platform::testing::MemoryFileSystem memory;
  platform::testing::FaultyFileSystem faulty{memory};
  Files& files = memory.files;

  TestFiles() = default;
  TestFiles(const TestFiles&) = delete;
  TestFiles& operator=(const TestFiles&) = delete;
};

/// What a run showed on the console and its exit code (0 when it returned).
struct Outcome {
  std::string console;
  int exitCode = 0;
};

/// One /d or /c run: its direction, the names as typed and the drives they may begin with.
struct Conversion {
  bool creating = false;
  std::string grp = "a.grp";
  std::string gri = "a.gri";
  platform::DriveTable drives{};
  int lockWait = platform::kDefaultLockWaitSeconds;
};

/// Runs `conversion` on `files`.
Outcome convert(TestFiles& files, const Conversion& conversion) {
  std::ostringstream console;
  try {
    if (conversion.creating) {
      createGroupFile(files.faulty, conversion.drives, conversion.grp, conversion.gri, false,
                      console, {}, conversion.lockWait);
    } else {
      decompileGroupFile(
          files.faulty, conversion.drives, conversion.grp, conversion.gri, false,
          [] { return std::tm{}; }, console, {}, conversion.lockWait);
    }
  } catch (const ProgramExit& exit) {
    return {console.str(), exit.code};
  }
  return {console.str(), 0};
}

/// /d of a.grp into a.gri.
Outcome decompile(TestFiles& files, int lockWait = platform::kDefaultLockWaitSeconds) {
  return convert(files, {.creating = false, .lockWait = lockWait});
}

/// /c of a.grp from a.gri.
Outcome create(TestFiles& files, int lockWait = platform::kDefaultLockWaitSeconds) {
  return convert(files, {.creating = true, .lockWait = lockWait});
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
  TestFiles files;
  files.memory.chunk = 7;  // reads of a few bytes each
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
    FileOperation::Kind fault;  ///< reads fail after the first of each file, writes and closes
    int error;                  ///< all
    std::string console;
    int exitCode;
  };
  const Case cases[] = {
      {"GRP read fails past the header", false, FileOperation::Read, EIO,
       "Can't read inputfile <a.grp>: Input/output error\n", 4},
      {"GRI close fails", false, FileOperation::Close, ENOSPC,
       "Can't write outputfile <a.gri>: No space left on device\n", 6},
      {"GRI read fails", true, FileOperation::Read, EIO,
       "Can't read GRI-File <a.gri>: Input/output error\n", 4},
      {"GRP write fails", true, FileOperation::Write, ENOSPC,
       "0-1\nCan't write outfile <a.grp>: No space left on device\n", 2},
      {"GRP close fails", true, FileOperation::Close, EIO,
       "10\nCan't write outfile <a.grp>: Input/output error\n", 2},
  };
  for (const Case& c : cases) {
    TestFiles files;
    files.memory.chunk = 40;
    files.files["a.grp"] = oneItemGroup();
    files.files["a.gri"] = kOldGri;
    files.faulty.failError = c.error;
    files.faulty.shouldFail =
        [&c, reads = std::map<std::string, int>()](const FileOperation& operation) mutable {
          return operation.kind == c.fault &&
                 (c.fault != FileOperation::Read || reads[operation.name]++ > 0);
        };
    const Outcome outcome = c.creating ? create(files) : decompile(files);
    EXPECT_EQ(outcome.console, c.console) << c.what;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what;
    if (c.fault == FileOperation::Read && !c.creating) {
      EXPECT_EQ(files.files["a.gri"], kOldGri) << c.what;  // nothing written for a bad group
    }
    if (c.creating && c.fault != FileOperation::Read) {
      // The old group is back under its name, and the backup made for it is gone again.
      EXPECT_EQ(files.files["a.grp"], oneItemGroup()) << c.what;
      EXPECT_FALSE(files.files.contains("a.grb")) << c.what;
    }
  }
}

TEST(HostPath, MapsDriveLettersAndFindsEachPartIgnoringLetterCase) {
  platform::testing::MemoryFileSystem files;
  for (const char* name : {"c/GROUPS/main.grp", "c/GROUPS/Accessor.GRP", "c/groups2/x.gri",
                           "c/twice/A.GRP", "c/twice/a.grp"}) {
    files.files[name] = "";
  }
  platform::DriveTable drives;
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
    const platform::FoundName found = hostPath(files, drives, name);
    EXPECT_EQ(found.ambiguous, path == nullptr) << name;
    if (path) {
      EXPECT_EQ(found.path, path) << name;
    }
  }
}

TEST(FileConversions, DosNamesReachTheFilesOfAnotherLetterCase) {
  platform::DriveTable drives;
  drives['C' - 'A'] = "c";
  const std::string grp = "C:\\GROUPS\\MAIN.GRP";
  const std::string gri = "C:\\GROUPS\\MAIN.GRI";
  auto createInto = [&](TestFiles& files) {
    std::ostringstream console;
    createGroupFile(files.faulty, drives, grp, gri, false, console);
    return console.str();
  };
  {
    // The backup is named after the file found.
    TestFiles files;
    files.files["c/groups/main.grp"] = "old group";
    files.files["c/groups/Main.gri"] = kOldGri;
    EXPECT_EQ(createInto(files), "10");
    EXPECT_EQ(files.files.at("c/groups/main.grb"), "old group");
    EXPECT_EQ(files.files.at("c/groups/main.grp").substr(0, 4), "PMCC");
    EXPECT_EQ(files.files.size(), 3u);
  }
  {
    // An old backup made on DOS is found and kept.
    TestFiles files;
    files.files["c/groups/main.grp"] = "old group";
    files.files["c/groups/MAIN.GRB"] = "oldest group";
    files.files["c/groups/main.gri"] = kOldGri;
    EXPECT_EQ(createInto(files), "10");
    EXPECT_EQ(files.files.at("c/groups/MAIN.GRB"), "oldest group");
    EXPECT_EQ(files.files.size(), 3u);
  }
  {
    // Decompiling names the files as written and writes the GRI file found.
    TestFiles files;
    files.files["c/Groups/Main.Grp"] = oneItemGroup();
    files.files["c/Groups/main.gri"] = kOldGri;
    std::ostringstream console;
    decompileGroupFile(
        files.faulty, drives, grp, gri, false, [] { return std::tm{}; }, console);
    EXPECT_NE(files.files.at("c/Groups/main.gri").find("; Source File <C:\\GROUPS\\MAIN.GRP>"),
              std::string::npos);
    EXPECT_EQ(files.files.size(), 2u);
  }
}

TEST(FileConversions, AnAmbiguousNameIsAFileThatCantBeOpenedOrCreated) {
  platform::DriveTable drives;
  drives['C' - 'A'] = "c";
  TestFiles files;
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
    const Outcome outcome =
        convert(files, {.creating = c.creating, .grp = c.grp, .gri = c.gri, .drives = drives});
    EXPECT_EQ(outcome.console, c.console) << c.grp;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.grp;
    EXPECT_EQ(files.files, before) << c.grp;
  }
}

/// Index of the first call of `kind` on `name` in `log`, or 0.
int indexOf(const std::vector<FileOperation>& log, FileOperation::Kind kind,
            const std::string& name) {
  const auto found = std::find_if(log.begin(), log.end(), [&](const FileOperation& call) {
    return call.kind == kind && call.name == name;
  });
  return found == log.end() ? 0 : found->index;
}

// What the run says when the backup cannot be made, or a failed write cannot be undone whole.
TEST(FileConversions, BackupAndRollBackFailuresAreReported) {
  struct Case {
    const char* what;
    bool diskFull;             ///< every write fails (ENOSPC)
    bool hardLinks;            ///< false: the backup is a rename (FAT)
    FileOperation::Kind kind;  ///< the call that fails besides (EIO), and every later one of its
    const char* name;          ///< kind, from its first on this file
    std::string console;
    const char* oldGroupIn;  ///< where the old group is afterwards
  };
  const Case cases[] = {
      {"backup link fails", false, true, FileOperation::Link, "a.grp",
       "Can't rename <a.grp> to <a.grb>: Input/output error\n", "a.grp"},
      {"backup rename fails", false, false, FileOperation::Rename, "a.grp",
       "Can't rename <a.grp> to <a.grb>: Input/output error\n", "a.grp"},
      {"renaming the backup back fails", false, false, FileOperation::Rename, "a.grp.tavlin-new",
       "10\nCan't write outfile <a.grp>: Input/output error\n"
       "Can't rename <a.grb> back to <a.grp>: Input/output error\n",
       "a.grb"},
      {"removing the new file fails", true, true, FileOperation::Remove, "a.grp.tavlin-new",
       "0-1\nCan't write outfile <a.grp>: No space left on device\n"
       "Can't delete <a.grp.tavlin-new>: Input/output error\n",
       "a.grp"},
  };
  for (const Case& c : cases) {
    auto setUp = [&c](TestFiles& files) {
      files.files["a.grp"] = "old group";
      files.files["a.gri"] = kOldGri;
      files.memory.hardLinks = c.hardLinks;
      files.faulty.diskSpace = c.diskFull ? 0 : static_cast<std::size_t>(-1);
    };
    // A run without the extra failure tells the number of the call to fail.
    TestFiles probe;
    setUp(probe);
    create(probe);
    TestFiles files;
    setUp(files);
    const int failAt = indexOf(probe.faulty.log, c.kind, c.name);
    ASSERT_NE(failAt, 0) << c.what;
    files.faulty.shouldFail = [failAt, &c](const FileOperation& operation) {
      return operation.kind == c.kind && operation.index >= failAt;
    };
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
  TestFiles files;
  files.files["a.grp"] = std::string(oldImage.begin(), oldImage.end());
  files.files["a.gri"] = gri;
  const Outcome outcome = create(files);
  EXPECT_EQ(outcome.console,
            "Warning: 15 items lost their icon: the group would not fit 65535 bytes\n10");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(files.files["a.grp"].size(), 19273 + 39 * 1164);
}

/// A group with icons (a sample) and its GRI text as /d writes it.
struct IconGroup {
  std::string grp =
      test::readBytes(std::filesystem::path(TAVLIN_SAMPLES) / "win31igdrv" / "ACCESSOR.GRP");
  std::string gri;
  IconGroup() {
    TestFiles files;
    files.files["a.grp"] = grp;
    decompile(files);
    gri = files.files.at("a.gri");
  }
};

/// The files after /c over `files` without any fault (no lock wait).
Files createdFrom(const Files& before, bool hardLinks = true) {
  TestFiles files;
  files.files = before;
  files.memory.hardLinks = hardLinks;
  const Outcome outcome = create(files, 0);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.console;
  return files.files;
}

TEST(FileConversions, ARunWaitsForTheLockOfTheOutputFolderThenGivesUp) {
  struct Case {
    const char* what;
    bool creating;
    int busyTries;  ///< -1: another run holds the lock throughout
    int lockWait;
    std::string console;
    int exitCode;
  };
  const Case cases[] = {
      {"/c, lock held throughout", true, -1, 0, "<a.grp> is being changed by another run\n", 9},
      {"/d, lock held throughout", false, -1, 0, "<a.gri> is being changed by another run\n", 9},
      {"/c, a one-second wait", true, -1, 1, "<a.grp> is being changed by another run\n", 9},
      {"/c, lock given back while waiting", true, 3, 1, "10", 0},
      {"/d, lock given back while waiting", false, 3, 1, "", 0},
  };
  for (const Case& c : cases) {
    TestFiles files;
    files.files["a.grp"] = oneItemGroup();
    files.files["a.gri"] = kOldGri;
    files.memory.lockedElsewhere = {""};
    files.memory.busyTries = c.busyTries;
    const auto before = files.files;
    const Outcome outcome = c.creating ? create(files, c.lockWait) : decompile(files, c.lockWait);
    EXPECT_EQ(outcome.console, c.console) << c.what;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what;
    EXPECT_TRUE(files.memory.locked.empty()) << c.what;  // given back with the run
    if (c.exitCode != 0) {
      EXPECT_EQ(files.files, before) << c.what;
      // Nothing but the output's name was found before the lock (no file opened or looked at
      // for its kind or links, which on Windows would keep its holder from replacing it).
      for (const FileOperation& operation : files.faulty.log) {
        EXPECT_TRUE(operation.kind == FileOperation::Exists ||
                    operation.kind == FileOperation::Lock || operation.name == "a.gri" ||
                    (!c.creating && operation.name == "a.grp"))
            << c.what << ": call " << operation.index << " kind " << operation.kind << " on "
            << operation.name;
      }
    }
  }
}

// At every call of /c the GRP name holds a whole group, the old or the new one; without hard
// links (FAT) it may be missing only while the complete new group stands beside it.
TEST(FileConversions, TheGroupNameIsNeverEmpty) {
  const IconGroup sample;
  for (const bool hardLinks : {true, false}) {
    const Files before{{"a.grp", sample.grp}, {"a.gri", sample.gri}};
    const auto after = createdFrom(before, hardLinks);
    const std::string& created = after.at("a.grp");
    ASSERT_NE(created, sample.grp);
    EXPECT_EQ(after.at("a.grb"), sample.grp) << hardLinks;
    EXPECT_EQ(after.size(), 3u) << hardLinks;
    TestFiles files;
    files.files = before;
    files.memory.hardLinks = hardLinks;
    int missingAt = 0;
    files.faulty.shouldFail = [&](const FileOperation& operation) {
      const auto grp = files.files.find("a.grp");
      if (grp == files.files.end()) {
        missingAt = operation.index;
        const auto waiting = files.files.find("a.grp.tavlin-new");
        EXPECT_FALSE(hardLinks) << "call " << operation.index;
        EXPECT_TRUE(waiting != files.files.end() && waiting->second == created)
            << "call " << operation.index;
      } else {
        EXPECT_TRUE(grp->second == sample.grp || grp->second == created)
            << hardLinks << ", call " << operation.index;
      }
      return false;
    };
    ASSERT_EQ(create(files, 0).exitCode, 0);
    EXPECT_EQ(files.files, after);
    EXPECT_EQ(missingAt != 0, !hardLinks);  // the one call between the two renames
  }
}

// A run killed between moving the group to its backup name and renaming the new one in (no
// hard links) left the backup and a new file: the next run restores the backup and goes on.
TEST(FileConversions, AGroupLeftOnlyAsItsBackupIsRestoredFirst) {
  const IconGroup sample;
  const auto clean = createdFrom({{"a.grp", sample.grp}, {"a.gri", sample.gri}});
  const auto withoutIcons = createdFrom({{"a.gri", sample.gri}});
  ASSERT_NE(clean.at("a.grp"), withoutIcons.at("a.grp"));  // the icons make the difference
  struct Case {
    const char* what;
    Files left;  ///< besides a.gri
    Files after;
  };
  const Files gri{{"a.gri", sample.gri}};
  auto with = [&gri](Files files) {
    files.insert(gri.begin(), gri.end());
    return files;
  };
  const Case cases[] = {
      {"backup and a complete new file",
       {{"a.grb", sample.grp}, {"a.grp.tavlin-new", "new"}},
       clean},
      // Restored under the name the killed run found, the leftover's, and backed up anew.
      {"backup and a cut new file in another letter case",
       {{"A.GRB", sample.grp}, {"A.GRP.TAVLIN-NEW7", "cut"}},
       with({{"A.GRP", clean.at("a.grp")}, {"A.GRb", sample.grp}})},
      // Without a leftover the backup is an older one: kept, the group made without icons.
      {"backup alone",
       {{"a.grb", sample.grp}},
       with({{"a.grp", withoutIcons.at("a.grp")}, {"a.grb", sample.grp}})},
      {"a leftover alone", {{"a.grp.tavlin-new1", "new"}}, withoutIcons},
      {"a group, its backup and leftovers",
       {{"a.grp", sample.grp},
        {"a.grb", "oldest"},
        {"a.grp.tavlin-new", "x"},
        {"a.grp.tavlin-new99", "y"}},
       with({{"a.grp", clean.at("a.grp")}, {"a.grb", "oldest"}})},
      // Files that are not tavlin's new files of a.grp stay.
      {"names of others",
       {{"a.grp", sample.grp},
        {"b.grp.tavlin-new", "b"},
        {"a.grp.tavlin-newer", "c"},
        {"a.grp.ormiva-new", "d"}},
       with({{"a.grp", clean.at("a.grp")},
             {"a.grb", sample.grp},
             {"b.grp.tavlin-new", "b"},
             {"a.grp.tavlin-newer", "c"},
             {"a.grp.ormiva-new", "d"}})},
  };
  for (const Case& c : cases) {
    for (const bool hardLinks : {true, false}) {
      EXPECT_EQ(createdFrom(with(c.left), hardLinks), c.after) << c.what << ", " << hardLinks;
    }
  }
}

TEST(FileConversions, DecompilingClearsTheLeftoversOfTheGriFile) {
  TestFiles files;
  files.files = {{"a.grp", oneItemGroup()},
                 {"a.gri", kOldGri},
                 {"a.gri.tavlin-new", "x"},
                 {"A.GRI.tavlin-new2", "y"},
                 {"a.grp.tavlin-new", "z"}};  // the group's: not this run's to clear
  ASSERT_EQ(decompile(files, 0).exitCode, 0);
  EXPECT_EQ(files.files.size(), 3u);
  EXPECT_TRUE(files.files.contains("a.grp.tavlin-new"));
  EXPECT_NE(files.files.at("a.gri"), kOldGri);
}

// Only a missing old group means that there are no icons to keep; one that can't be opened or
// read ends the run before anything is touched.
TEST(FileConversions, AnOldGroupThatCannotBeReadEndsTheRun) {
  const IconGroup sample;
  struct Case {
    const char* what;
    FileOperation::Kind kind;
    int error;
    std::string console;
    int exitCode;
  };
  const Case cases[] = {
      {"open refused", FileOperation::OpenRead, EACCES, "Can't read <a.grp>: Permission denied\n",
       4},
      {"open fails", FileOperation::OpenRead, EIO, "Can't read <a.grp>: Input/output error\n", 4},
      {"read fails", FileOperation::Read, EIO, "Can't read <a.grp>: Input/output error\n", 4},
      {"open finds it gone", FileOperation::OpenRead, ENOENT, "10", 0},
  };
  for (const Case& c : cases) {
    TestFiles files;
    files.files = {{"a.grp", sample.grp}, {"a.gri", sample.gri}, {"a.grp.tavlin-new", "x"}};
    const auto before = files.files;
    files.faulty.failError = c.error;
    files.faulty.shouldFail = [&c](const FileOperation& operation) {
      return operation.kind == c.kind && operation.name == "a.grp";
    };
    const Outcome outcome = create(files, 0);
    EXPECT_EQ(outcome.console, c.console) << c.what;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what;
    if (c.exitCode != 0) {
      EXPECT_EQ(files.files, before) << c.what;  // a leftover too: nothing is touched
    }
  }
}

// A folder that can't be listed on the way to a name, or a link that can't be followed, is no
// name that is missing: the run ends with the reason before anything is touched.
TEST(FileConversions, ALookUpThatFailsEndsTheRun) {
  platform::DriveTable drives;
  drives['C' - 'A'] = "c";
  struct Case {
    const char* what;
    bool creating;
    const char* failsOn;  ///< the folder whose listing fails, or the name whose links do
    FileOperation::Kind kind;
    std::string console;
    int exitCode;
  };
  const Case cases[] = {
      {"/c, the GRP's folder", true, "c/g", FileOperation::ListFolder,
       "Can't write outfile <C:\\G\\MAIN.GRP>: Permission denied\n", 2},
      {"/c, the GRI's folder", true, "c/i", FileOperation::ListFolder,
       "Can't open GRI-File <C:\\I\\MAIN.GRI>: Permission denied\n", 4},
      {"/d, the GRP's folder", false, "c/g", FileOperation::ListFolder,
       "Can't open inputfile <C:\\G\\MAIN.GRP>: Permission denied\n", 4},
      {"/d, the GRI's folder", false, "c/i", FileOperation::ListFolder,
       "Can't write outputfile <C:\\I\\MAIN.GRI>: Permission denied\n", 6},
      {"/c, the GRP's link", true, "c/g/main.grp", FileOperation::FinalTarget,
       "Can't write outfile <C:\\G\\MAIN.GRP>: Permission denied\n", 2},
  };
  for (const Case& c : cases) {
    TestFiles files;
    files.files = {{"c/g/main.grp", oneItemGroup()}, {"c/i/main.gri", kOldGri}};
    if (c.creating) {
      files.files["c/i/main.gri"] = "[Group Info]\r\nPRGName=G\r\n";
    }
    const auto before = files.files;
    files.faulty.failError = EACCES;
    files.faulty.shouldFail = [&c](const FileOperation& operation) {
      return operation.kind == c.kind && operation.name == c.failsOn;
    };
    const Outcome outcome = convert(files, {.creating = c.creating,
                                            .grp = "C:\\G\\MAIN.GRP",
                                            .gri = "C:\\I\\MAIN.GRI",
                                            .drives = drives,
                                            .lockWait = 0});
    EXPECT_EQ(outcome.console, c.console) << c.what;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(files.files, before) << c.what;
  }
}

}  // namespace
}  // namespace tavlin
