#include "platform/win32_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/host_files.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

TEST(Win32Errors, MapsEachKnownErrorAndAnyOtherOrNoneToEio) {
  struct Case {
    DWORD error;
    int value;
  };
  for (auto [error, value] : {Case{ERROR_FILE_NOT_FOUND, ENOENT},
                              {ERROR_PATH_NOT_FOUND, ENOENT},
                              {ERROR_FILE_EXISTS, EEXIST},
                              {ERROR_DISK_FULL, ENOSPC},
                              {ERROR_ACCESS_DENIED, EACCES},
                              {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
                              {ERROR_CANNOT_MAKE, EACCES},
                              {ERROR_OUTOFMEMORY, ENOMEM},
                              {ERROR_NOT_SAME_DEVICE, EXDEV},
                              {ERROR_WRITE_PROTECT, EROFS},
                              {0, EIO},
                              {ERROR_GEN_FAILURE, EIO}}) {
    EXPECT_EQ(errnoOfWin32Error(error), value) << error;
  }
  ::SetLastError(0);
  errno = 0;
  EXPECT_FALSE(failWithLastError());
  EXPECT_EQ(errno, EIO);
}

TEST(Win32Text, ConvertsUtf8AndTakesOtherBytesAsTheAnsiCodePage) {
  EXPECT_EQ(toWide("\xc3\xa4x"), L"\u00e4x");
  EXPECT_EQ(toUtf8(L"\u00e4x"), "\xc3\xa4x");
  EXPECT_EQ(toUtf8(toWide("plain")), "plain");
  EXPECT_FALSE(toWide("\xe4").empty());
}

TEST(Win32FileSystem, TellsKindsAndRefusesTakenNames) {
  const testing::TemporaryDirectory dir;
  Win32FileSystem files;
  const std::string a = (dir / "a").string();
  testing::writeFile(a, "a");
  EXPECT_EQ(files.kindOf(a), FileKind::Regular);
  EXPECT_EQ(files.kindOf(dir.path().string()), FileKind::Folder);
  EXPECT_EQ(files.lookUp(a + "\\").kind, FileKind::Folder);
  const FileTarget missing = files.lookUp((dir / "none" / "x").string());
  EXPECT_EQ(missing.kind, FileKind::Missing);
  EXPECT_EQ(missing.error, 0);
  EXPECT_FALSE(files.createNew(a));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(files.openRead(dir.path().string()));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(files.syncFolder(a));
}

TEST(Win32FileSystem, AFolderIsListedWithoutItsDotEntriesAndAnythingThereExists) {
  const testing::TemporaryDirectory dir;
  testing::writeFile(dir / "Win.cfg", "x");
  std::filesystem::create_directory(dir / "sub");
  Win32FileSystem files;
  std::optional<std::vector<std::string>> names = files.listFolder(dir.path().string());
  ASSERT_TRUE(names);
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"Win.cfg", "sub"}));
  EXPECT_EQ(files.listFolder((dir / "sub").string() + "\\"), std::vector<std::string>{});
  errno = 0;
  EXPECT_FALSE(files.listFolder((dir / "none").string()));
  EXPECT_EQ(errno, ENOENT);  // not there, which is no failure to list
  EXPECT_TRUE(files.exists((dir / "WIN.CFG").string()));
  EXPECT_TRUE(files.exists((dir / "sub").string()));
  EXPECT_FALSE(files.exists((dir / "none").string()));
}

// A read-only file could not lose a second name again: it keeps none, as where there are no
// links.
TEST(Win32FileSystem, AReadOnlyFileGetsNoSecondName) {
  const testing::TemporaryDirectory dir;
  testing::writeFile(dir / "a.cfg", "x");
  testing::writeFile(dir / "r.cfg", "y");
  ASSERT_TRUE(::SetFileAttributesW((dir / "r.cfg").c_str(), FILE_ATTRIBUTE_READONLY));
  Win32FileSystem files;
  errno = 0;
  EXPECT_FALSE(files.link((dir / "r.cfg").string(), (dir / "r.bak").string()));
  EXPECT_EQ(errno, EPERM);
  EXPECT_FALSE(std::filesystem::exists(dir / "r.bak"));
  EXPECT_NE(::GetFileAttributesW((dir / "r.cfg").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  ::SetFileAttributesW((dir / "r.cfg").c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(files.link((dir / "a.cfg").string(), (dir / "a.bak").string()));
  EXPECT_EQ(testing::readFile(dir / "a.bak"), "x");
}

TEST(Win32FileSystem, LocksAFolderUnderEverySpellingOfItsName) {
  const testing::TemporaryDirectory dir;
  Win32FileSystem files;
  std::filesystem::create_directory(dir / "Sub");
  std::unique_ptr<FolderLock> first = files.folderLock((dir / "Sub" / "a.cfg").string());
  std::unique_ptr<FolderLock> second = files.folderLock((dir / "SUB" / "." / "B.CFG").string());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->key(), second->key());
  EXPECT_NE(first->key(), files.folderLock((dir / "x").string())->key());
  EXPECT_TRUE(first->tryTake());
  first.reset();
  EXPECT_TRUE(second->tryTake());
}

}  // namespace
}  // namespace platform
