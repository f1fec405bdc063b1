#include "base/dry_run_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "platform/memory_file.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

std::string contentOf(platform::FileSystem& files, const std::string& name) {
  std::unique_ptr<platform::ReadableFile> file = files.openRead(name);
  std::string content;
  if (!file || !readAll(*file, content))
    return "(none)";
  return content;
}

// The steps of an INI replacement and of a shell-environment update: each later step sees the
// earlier ones, the real files never change.
TEST(DryRunFileSystem, KeepsEveryChangeFromTheRealFiles) {
  platform::testing::MemoryFileSystem real;
  real.files = {{"WIN.INI", "old"}, {"WIN.bak", "older"}};
  const auto before = real.files;
  DryRunFileSystem files(real);

  ASSERT_TRUE(files.remove("WIN.bak"));
  EXPECT_FALSE(files.canOpenReadWrite("WIN.bak"));
  ASSERT_TRUE(files.renameNoReplace("WIN.INI", "WIN.bak"));
  EXPECT_EQ(contentOf(files, "WIN.bak"), "old");
  EXPECT_EQ(contentOf(files, "WIN.INI"), "(none)");
  std::unique_ptr<platform::WritableFile> created = files.createNew("WIN.INI.new");
  ASSERT_TRUE(created);
  ASSERT_TRUE(created->write("new", 3) && created->sync() && created->close());
  EXPECT_TRUE(files.copyAttributes("WIN.bak", "WIN.INI.new"));
  ASSERT_TRUE(files.renameNoReplace("WIN.INI.new", "WIN.INI"));
  EXPECT_TRUE(files.syncFolder("WIN.INI"));
  EXPECT_EQ(contentOf(files, "WIN.INI"), "new");
  EXPECT_TRUE(files.canOpenReadWrite("WIN.INI"));
  EXPECT_EQ(files.finalTarget("WIN.INI"), "WIN.INI");

  EXPECT_EQ(real.files, before);
}

TEST(DryRunFileSystem, RefusesWhatTheRealFilesWouldRefuse) {
  platform::testing::MemoryFileSystem real;
  real.files = {{"A.INI", "a"}, {"B.INI", "b"}};
  DryRunFileSystem files(real);

  errno = 0;
  EXPECT_FALSE(files.renameNoReplace("A.INI", "B.INI"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(files.createNew("B.INI"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(files.remove("C.INI"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(files.renameNoReplace("C.INI", "D.INI"));
  EXPECT_FALSE(files.copyAttributes("C.INI", "A.INI"));
  // A replacing rename takes the name; the file renamed is gone.
  ASSERT_TRUE(files.renameReplacing("A.INI", "B.INI"));
  EXPECT_EQ(contentOf(files, "B.INI"), "a");
  EXPECT_FALSE(files.remove("A.INI"));
}

// A later pair of a batch looks DOS names up in a folder that an earlier pair changed.
TEST(DryRunFileSystem, ListsTheFoldersAsTheRunLeftThem) {
  platform::testing::MemoryFileSystem real;
  real.files = {{"sub/WIN.INI", "old"}, {"sub/OLD.bak", "older"}, {"TOP.INI", "x"}};
  DryRunFileSystem files(real);
  ASSERT_TRUE(files.remove("sub/OLD.bak"));
  ASSERT_TRUE(files.renameNoReplace("sub/WIN.INI", "sub/WIN.bak"));
  EXPECT_TRUE(files.exists("sub/WIN.bak"));
  EXPECT_FALSE(files.exists("sub/WIN.INI"));
  auto names = files.listFolder("sub/");
  ASSERT_TRUE(names);
  std::ranges::sort(*names);
  EXPECT_EQ(*names, (std::vector<std::string>{"WIN.bak"}));
  names = files.listFolder(".");
  ASSERT_TRUE(names);
  EXPECT_EQ(std::ranges::count(*names, "TOP.INI"), 1);
}

}  // namespace
}  // namespace ormiva
