/*
 * Checks how a file is replaced by a new one written beside it, and that a replacement given up
 * partway leaves the old file as it was. Names and contents live in the map of a MemoryFileSystem,
 * compared whole, so a stray new file or backup shows too. FaultyFileSystem wraps it, logs the
 * operations and fails those that shouldFail picks. A FileReplacement rolls back in its
 * destructor, so its scope has to end before the map shows the outcome, unless rollBack is called
 * outright.
 */
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/faulty_file_system.h"
#include "platform/testing/memory_file_system.h"

namespace platform {
namespace {

const NewFileNaming kNaming{".app-new"};

TEST(NewFileBeside, TakesTheFirstFreeNameOfTheRuleAndStopsAtAnotherFailure) {
  testing::MemoryFileSystem files;
  files.files["d/x.cfg"] = "old";
  files.files["d/x.cfg.app-new"] = "left by a killed run";
  files.files["d/x.cfg.app-new1"] = "";
  // Attempts 0 and 1 meet EEXIST, so attempt 2 creates the file with the number 2.
  NewFile created = createNewFileBeside(files, "d/x.cfg", kNaming);
  ASSERT_TRUE(created.file);
  EXPECT_EQ(created.name, "d/x.cfg.app-new2");
  EXPECT_EQ(kNaming.name("d/x.cfg", 0), "d/x.cfg.app-new");
  EXPECT_EQ(kNaming.name("d/x.cfg", 7), "d/x.cfg.app-new7");

  // Only a taken name makes it try the next one.
  testing::FaultyFileSystem faulty(files);
  faulty.shouldFail = [](const testing::FileOperation& op) {
    return op.kind == testing::FileOperation::CreateNew;
  };
  EXPECT_FALSE(createNewFileBeside(faulty, "d/y.cfg", kNaming).file);
  EXPECT_EQ(errno, EIO);
  // One entry shows that the loop stopped at attempt 0 instead of failing its way through 100
  // names.
  EXPECT_EQ(faulty.log.size(), 1u);

  // Every name taken: the last failure stands.
  testing::MemoryFileSystem full;
  for (int attempt = 0; attempt < 3; ++attempt)
    full.files[NewFileNaming{".n", 3}.name("z", attempt)] = "";
  EXPECT_FALSE(createNewFileBeside(full, "z", NewFileNaming{".n", 3}).file);
  EXPECT_EQ(errno, EEXIST);
}

TEST(FileReplacement, PutsTheNewFileInPlaceOfTheOldOneMovedToItsBackup) {
  testing::MemoryFileSystem files;
  files.files["x.cfg"] = "old";
  {
    FileReplacement replacement(files, "x.cfg", kNaming);
    // Moving the old file first empties the name x.cfg, so the later putInPlace(false) finds it
    // free.
    ASSERT_TRUE(replacement.moveOldFileAway("x.bak"));
    WritableFile* file = replacement.createNewFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(replacement.newName(), "x.cfg.app-new");
    ASSERT_TRUE(replacement.copyAttributesFrom("x.bak"));
    ASSERT_TRUE(file->write("new", 3));
    ASSERT_TRUE(replacement.closeNewFile());
    ASSERT_TRUE(replacement.putInPlace(false));
    ASSERT_TRUE(replacement.flushFolder());
    // Without this the destructor would rename x.bak back over the new x.cfg.
    replacement.finish();
  }
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"x.bak", "old"}, {"x.cfg", "new"}}));
}

// The way back depends on `taken`: at 0 there is nothing to undo; at 1 x.bak is renamed to the
// free x.cfg; at 2 and 3 the new file is removed as well; at 4 and 5 the new file is in place, so
// x.bak is renamed over it and needs no separate removal.
TEST(FileReplacement, RollsBackAtEachStepLeavingTheOldFileAsItWas) {
  // The replacement above, left after each of its steps (as by an error) before finish().
  for (std::size_t taken = 0; taken <= 5; ++taken) {
    testing::MemoryFileSystem files;
    files.files["x.cfg"] = "old";
    {
      FileReplacement replacement(files, "x.cfg", kNaming);
      const std::vector<std::function<bool()>> steps = {
          [&] { return replacement.moveOldFileAway("x.bak"); },
          [&] { return replacement.createNewFile() != nullptr; },
          [&] { return replacement.closeNewFile(); },
          [&] { return replacement.putInPlace(false); },
          [&] { return replacement.flushFolder(); },
      };
      for (std::size_t step = 0; step < taken; ++step)
        ASSERT_TRUE(steps[step]()) << taken;
    }
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"x.cfg", "old"}})) << taken;
  }
}

TEST(FileReplacement, ReportsAnOldFileThatCannotBeMovedBack) {
  testing::MemoryFileSystem files;
  files.files["x.cfg"] = "old";
  testing::FaultyFileSystem faulty(files);
  FileReplacement replacement(faulty, "x.cfg", kNaming);
  ASSERT_TRUE(replacement.moveOldFileAway("x.bak"));
  ASSERT_TRUE(replacement.createNewFile());
  // Set only after the move to x.bak, so the rename that fails is the one back. EIO is no sign of
  // a missing no-replace rename, so renameToFreeName tries nothing else.
  faulty.shouldFail = [](const testing::FileOperation& op) {
    return op.kind == testing::FileOperation::Rename;
  };
  EXPECT_FALSE(replacement.rollBack());
  EXPECT_EQ(errno, EIO);
  // finished_ is set before any work, so this call returns true although the old file is still
  // under x.bak: only the first result tells.
  EXPECT_TRUE(replacement.rollBack());  // once only
  // The new file stays beside the old one's backup: the sign for a later run that the backup is
  // the whole old file.
  EXPECT_EQ(files.files,
            (std::map<std::string, std::string>{{"x.bak", "old"}, {"x.cfg.app-new", ""}}));
  std::vector<testing::FileOperation::Kind> kinds;
  for (const testing::FileOperation& op : faulty.log)
    kinds.push_back(op.kind);
  // The log ends with the failed rename: no Exists from the checked fallback, and no removal of
  // the new file.
  EXPECT_EQ(kinds, (std::vector<testing::FileOperation::Kind>{testing::FileOperation::Rename,
                                                              testing::FileOperation::CreateNew,
                                                              testing::FileOperation::Rename}));
}

TEST(FileReplacement, RemovesAnUnwantedNewFileAndReplacesWithoutABackup) {
  testing::MemoryFileSystem files;
  files.files["x.cfg"] = "old";
  {
    FileReplacement replacement(files, "x.cfg", kNaming);
    ASSERT_TRUE(replacement.createNewFile());
    ASSERT_TRUE(replacement.removeNewFile());
  }
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"x.cfg", "old"}}));
  {
    FileReplacement replacement(files, "x.cfg", kNaming);
    WritableFile* file = replacement.createNewFile();
    ASSERT_TRUE(file && file->write("new", 3) && replacement.closeNewFile());
    // The refusal drops the file object but leaves newName_ and inPlace_ as they were, so the
    // second call can still rename x.cfg.app-new, this time over the old file.
    ASSERT_FALSE(replacement.putInPlace(false));  // the old file is still there
    EXPECT_EQ(errno, EEXIST);
    ASSERT_TRUE(replacement.putInPlace(true));
    replacement.finish();
  }
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"x.cfg", "new"}}));
}

/// The replacement of "x.cfg" ("old") by "new", kept as "x.bak", through `files`; true when
/// putInPlaceKeeping and the rest succeeded.
bool replaceKeeping(FileSystem& files) {
  FileReplacement replacement(files, "x.cfg", kNaming);
  WritableFile* file = replacement.createNewFile();
  // The old file still has its own name here, so the attributes come from x.cfg. A failing step
  // ends the chain; the destructor then rolls back on return and restores errno, so callers can
  // test the cause.
  if (!file || !replacement.copyAttributesFrom("x.cfg") || !file->write("new", 3) ||
      !file->sync() || !replacement.closeNewFile() || !replacement.putInPlaceKeeping("x.bak") ||
      !replacement.flushFolder())
    return false;
  replacement.finish();
  return true;
}

TEST(FileReplacement, KeepsTheOldFileAsABackupWithAndWithoutHardLinks) {
  for (const bool hardLinks : {true, false}) {
    testing::MemoryFileSystem files;
    files.hardLinks = hardLinks;
    files.files["x.cfg"] = "old";
    testing::FaultyFileSystem faulty(files);
    ASSERT_TRUE(replaceKeeping(faulty)) << hardLinks;
    EXPECT_EQ(files.files,
              (std::map<std::string, std::string>{{"x.bak", "old"}, {"x.cfg", "new"}}));
    // The new file is complete before the old one is touched; with hard links the name
    // "x.cfg" is never empty, without them the complete new file stands beside it meanwhile.
    std::vector<std::string> steps;
    for (const testing::FileOperation& op : faulty.log)
      steps.push_back(std::to_string(op.kind) + " " + op.name);
    const std::string create = std::to_string(testing::FileOperation::CreateNew);
    const std::string rename = std::to_string(testing::FileOperation::Rename);
    const std::string link = std::to_string(testing::FileOperation::Link);
    const std::string exists = std::to_string(testing::FileOperation::Exists);
    const std::vector<std::string> tail =
        hardLinks ? std::vector<std::string>{link + " x.cfg", rename + " x.cfg.app-new"}
                  : std::vector<std::string>{link + " x.cfg", exists + " x.bak", rename + " x.cfg",
                                             rename + " x.cfg.app-new"};
    ASSERT_GE(steps.size(), tail.size() + 1);
    EXPECT_EQ(steps.front(), create + " x.cfg.app-new");
    // The last entry, the folder flush, is left out: with hard links the log ends in link, rename,
    // flush, and the range takes the first two.
    EXPECT_EQ(
        std::vector<std::string>(steps.end() - static_cast<long>(tail.size()) - 1, steps.end() - 1),
        tail)
        << hardLinks;
  }
}

TEST(FileReplacement, RefusesATakenBackupAndRollsBackAFailureAtEveryStep) {
  for (const bool hardLinks : {true, false}) {
    testing::MemoryFileSystem files;
    files.hardLinks = hardLinks;
    files.files["x.cfg"] = "old";
    files.files["x.bak"] = "older";
    // With hard links, link itself gives EEXIST, which makesNoHardLinks rejects; without them the
    // check in renameIfFree gives it. Either way backup_ is still empty, so the roll back removes
    // the new file and leaves the older x.bak alone.
    EXPECT_FALSE(replaceKeeping(files));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(files.files,
              (std::map<std::string, std::string>{{"x.bak", "older"}, {"x.cfg", "old"}}));
  }
  // Each operation in turn fails: the files are as they were (or, past the last step that
  // counts, replaced); never is x.cfg missing.
  for (const bool hardLinks : {true, false}) {
    for (int failing = 1;; ++failing) {
      testing::MemoryFileSystem files;
      files.hardLinks = hardLinks;
      files.files["x.cfg"] = "old";
      testing::FaultyFileSystem faulty(files);
      faulty.shouldFail = [failing](const testing::FileOperation& op) {
        return op.index == failing;
      };
      const bool replaced = replaceKeeping(faulty);
      // With no fault raised and `failing` beyond the log, each operation has had its turn. The
      // loop has no fixed bound because the two ways take different numbers of operations.
      if (faulty.faults.empty() && failing > static_cast<int>(faulty.log.size()))
        break;
      if (replaced) {
        EXPECT_EQ(files.files,
                  (std::map<std::string, std::string>{{"x.bak", "old"}, {"x.cfg", "new"}}))
            << failing;
      } else {
        // If the last rename fails after a link was made, x.bak and x.cfg are two names of the old
        // file and the roll back removes x.bak; after a renamed backup it renames x.bak back.
        EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"x.cfg", "old"}}))
            << hardLinks << " " << failing;
      }
    }
  }
}

TEST(FileReplacement, AFailedFlushPutsTheOldFileBackOverTheNewOne) {
  testing::MemoryFileSystem files;
  files.files["x.cfg"] = "old";
  testing::FaultyFileSystem faulty(files);
  faulty.shouldFail = [](const testing::FileOperation& op) {
    return op.kind == testing::FileOperation::SyncFolder;
  };
  // The flush comes once the new file is in place, so inPlace_ makes rollBack use renameReplacing
  // even for a backup made as a link: by then x.bak is the old file's only name.
  EXPECT_FALSE(replaceKeeping(faulty));
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"x.cfg", "old"}}));
  // No removal of x.cfg: the old file is renamed over the new one.
  EXPECT_EQ(faulty.log.back().kind, testing::FileOperation::Rename);
  EXPECT_EQ(faulty.log.back().name, "x.bak");
}

TEST(Leftovers, FindsTheNewFilesOfATargetInAnyLetterCaseAndNoOthers) {
  testing::MemoryFileSystem files;
  for (const char* name :
       {"d/x.cfg.app-new", "d/X.CFG.APP-NEW3", "d/x.cfg.app-new12", "d/x.cfg", "d/x.cfg.app-newer",
        "d/y.cfg.app-new", "d/x.app-new", "d/xx.cfg.app-new", "e/x.cfg.app-new"})
    files.files[name] = "";
  // Paths come back sorted by character, so capitals lead. x.cfg.app-newer drops out because "er"
  // is no number, and d/x.app-new because it belongs to target x.
  EXPECT_EQ(findLeftovers(files, "d/X.Cfg", kNaming),
            (std::vector<std::string>{"d/X.CFG.APP-NEW3", "d/x.cfg.app-new", "d/x.cfg.app-new12"}));
  files.files["x.cfg.app-new1"] = "";
  // With no folder part "." is listed, yet the result carries no "./" in front.
  EXPECT_EQ(findLeftovers(files, "x.cfg", kNaming), (std::vector<std::string>{"x.cfg.app-new1"}));
  EXPECT_EQ(findLeftovers(files, "missing/x.cfg", kNaming), std::vector<std::string>());
  EXPECT_EQ(kNaming.targetOf("d/X.CFG.APP-NEW3"), "d/X.CFG");
  EXPECT_EQ(kNaming.targetOf("d/x.cfg"), std::nullopt);
  EXPECT_EQ(kNaming.targetOf("d/.app-new"), std::nullopt);

  // A folder that can't be listed is no empty folder.
  testing::FaultyFileSystem faulty(files);
  faulty.shouldFail = [](const testing::FileOperation& op) {
    return op.kind == testing::FileOperation::ListFolder;
  };
  EXPECT_EQ(findLeftovers(faulty, "d/x.cfg", kNaming), std::nullopt);
  EXPECT_EQ(errno, EIO);
}

TEST(RenameToFreeName, FallsBackToACheckedRenameWhereNoReplaceIsMissing) {
  /// renameNoReplace as FAT through FUSE answers it.
  struct NoNoReplace : testing::MemoryFileSystem {
    // EPERM is among the codes noNoReplaceRename accepts, so renameToFreeName goes on to
    // renameIfFree: "b" exists and gives EEXIST, while "c" is free and takes the file.
    bool renameNoReplace(const std::string&, const std::string&) override {
      errno = EPERM;
      return false;
    }
  } files;
  files.files["a"] = "1";
  files.files["b"] = "2";
  EXPECT_FALSE(renameToFreeName(files, "a", "b"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(renameToFreeName(files, "a", "c"));
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"b", "2"}, {"c", "1"}}));
  // Other failures stay failures.
  testing::MemoryFileSystem plain;
  // ENOENT for the missing "a" does not count as an unsupported rename, so no fallback is tried
  // and errno stays.
  EXPECT_FALSE(renameToFreeName(plain, "a", "c"));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace platform
