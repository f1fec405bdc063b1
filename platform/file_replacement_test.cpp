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
    ASSERT_TRUE(replacement.moveOldFileAway("x.bak"));
    WritableFile* file = replacement.createNewFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(replacement.newName(), "x.cfg.app-new");
    ASSERT_TRUE(replacement.copyAttributesFrom("x.bak"));
    ASSERT_TRUE(file->write("new", 3));
    ASSERT_TRUE(replacement.closeNewFile());
    ASSERT_TRUE(replacement.putInPlace(false));
    ASSERT_TRUE(replacement.flushFolder());
    replacement.finish();
  }
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"x.bak", "old"}, {"x.cfg", "new"}}));
}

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
  faulty.shouldFail = [](const testing::FileOperation& op) {
    return op.kind == testing::FileOperation::Rename;
  };
  EXPECT_FALSE(replacement.rollBack());
  EXPECT_EQ(errno, EIO);
  EXPECT_TRUE(replacement.rollBack());  // once only
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"x.bak", "old"}}));
  std::vector<testing::FileOperation::Kind> kinds;
  for (const testing::FileOperation& op : faulty.log)
    kinds.push_back(op.kind);
  EXPECT_EQ(kinds, (std::vector<testing::FileOperation::Kind>{
                       testing::FileOperation::Rename, testing::FileOperation::CreateNew,
                       testing::FileOperation::Remove, testing::FileOperation::Rename}));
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
    ASSERT_FALSE(replacement.putInPlace(false));  // the old file is still there
    EXPECT_EQ(errno, EEXIST);
    ASSERT_TRUE(replacement.putInPlace(true));
    replacement.finish();
  }
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"x.cfg", "new"}}));
}

}  // namespace
}  // namespace platform
