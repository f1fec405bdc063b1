/*
 * Runs PosixFileSystem against real files, links and folders in a temporary directory, so the
 * kernel's own answers are what is checked. Each test sets up its names, calls the file system and
 * compares both the result and errno. The errno checks come straight after the call they belong
 * to, since a later call could overwrite it.
 */
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/host_files.h"
#include "platform/testing/host_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(PosixFileSystem, FollowsLinksToTheFinalTargetAndStopsAfterFortyWithEloop) {
  const testing::TemporaryDirectory dir;
  PosixFileSystem files;
  testing::writeFile(dir / "file", "x");
  fs::create_directory(dir / "sub");
  fs::create_symlink("../file", dir / "sub" / "up");  // relative to the link's folder
  fs::create_symlink((dir / "sub" / "up").string(), dir / "abs");
  fs::create_symlink("missing", dir / "dangling");

  const FileTarget found = files.lookUp((dir / "abs").string());
  // The path is joined, not tidied. The absolute link leads to "sub/up", whose text "../file" is
  // then put behind the link's folder, giving "sub/../file" with the ".." still in it.
  EXPECT_EQ(found.path, (dir / "sub" / "../file").string());
  EXPECT_EQ(found.kind, FileKind::Regular);
  EXPECT_EQ(found.error, 0);
  EXPECT_EQ(files.finalTarget((dir / "file").string()), (dir / "file").string());

  const FileTarget dangling = files.lookUp((dir / "dangling").string());
  EXPECT_EQ(dangling.path, (dir / "missing").string());
  EXPECT_EQ(dangling.kind, FileKind::Missing);
  EXPECT_EQ(dangling.error, 0);
  // A missing folder on the way is no error either: the name is simply not there.
  EXPECT_EQ(files.lookUp((dir / "none" / "x").string()).error, 0);
  // Here a regular file stands where a folder is needed, so lstat fails with ENOTDIR instead of
  // ENOENT; lookUp treats both as a missing name.
  EXPECT_EQ(files.lookUp((dir / "file" / "x").string()).error, 0);

  // A chain of exactly 40 links is followed; one more is a loop.
  // (Names built as paths: g++ 12 at -O3 warns, wrongly, on "l" + std::to_string(...).)
  const auto chainLink = [](int number) { return fs::path("l").concat(std::to_string(number)); };
  // Each link names the one before it, so l40 reaches l0 after 40 links, while l41 is still at the
  // link l1 when the count is used up. Links may be made before l0 exists, as their text isn't
  // checked.
  for (int link = 1; link <= 41; ++link)
    fs::create_symlink(chainLink(link - 1), dir / chainLink(link));
  testing::writeFile(dir / "l0", "end");
  const FileTarget forty = files.lookUp((dir / "l40").string());
  EXPECT_EQ(forty.path, (dir / "l0").string());
  EXPECT_EQ(forty.error, 0);
  EXPECT_EQ(files.lookUp((dir / "l41").string()).error, ELOOP);
  fs::create_symlink("loop", dir / "loop");
  const FileTarget loop = files.lookUp((dir / "loop").string());
  EXPECT_EQ(loop.error, ELOOP);
  // The look-up gives up before it sets a kind, so Missing alone doesn't prove that a name is
  // free; the error has to be read as well.
  EXPECT_EQ(loop.kind, FileKind::Missing);
}

TEST(PosixFileSystem, TellsTheKindOfAName) {
  const testing::TemporaryDirectory dir;
  PosixFileSystem files;
  testing::writeFile(dir / "file", "x");
  fs::create_symlink("file", dir / "link");
  EXPECT_EQ(files.kindOf((dir / "file").string()), FileKind::Regular);
  // kindOf follows links, so the link reports the kind of the file it leads to.
  EXPECT_EQ(files.kindOf((dir / "link").string()), FileKind::Regular);
  EXPECT_EQ(files.kindOf(dir.path().string()), FileKind::Folder);
  EXPECT_TRUE(files.isFolder(dir.path().string()));
  EXPECT_EQ(files.kindOf("/dev/null"), FileKind::Other);
  EXPECT_EQ(files.lookUp("/dev/null").kind, FileKind::Other);
  EXPECT_EQ(files.kindOf((dir / "none").string()), FileKind::Missing);
  EXPECT_FALSE(files.exists((dir / "none").string()));
}

TEST(PosixFileSystem, RefusesFoldersTakenNamesAndRenamesOverAnExistingFile) {
  const testing::TemporaryDirectory dir;
  PosixFileSystem files;
  const std::string a = (dir / "a").string();
  const std::string b = (dir / "b").string();
  testing::writeFile(a, "a");
  testing::writeFile(b, "b");
  EXPECT_FALSE(files.openRead(dir.path().string()));
  // open(2) accepts a folder for reading, so this refusal comes from the fstat check in openRead,
  // which sets errno only after the descriptor is closed.
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(files.createNew(a));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(files.renameNoReplace(a, b));
  // The refusal must leave both files as they were, because the replacing rename below starts from
  // the same two names.
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(files.renameReplacing(a, b));
  EXPECT_EQ(testing::readFile(b), "a");
  // The rename moved the file, so its old name is already gone and can't be removed.
  EXPECT_FALSE(files.remove(a));
  EXPECT_EQ(errno, ENOENT);
  // Takes the name of a file and flushes the folder that holds it.
  EXPECT_TRUE(files.syncFolder(b));

  std::unique_ptr<WritableFile> file = files.create(a);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->write("written", 7) && file->sync() && file->close());
  std::unique_ptr<ReadableFile> read = files.openRead(a);
  ASSERT_TRUE(read);
  char buffer[16];
  EXPECT_EQ(read->read(buffer, sizeof buffer), 7);
  // A count of 0 marks the end of the file; a failed read would give a negative one.
  EXPECT_EQ(read->read(buffer, sizeof buffer), 0);
  EXPECT_TRUE(read->close());
  const std::optional<std::vector<std::string>> names = files.listFolder(dir.path().string());
  ASSERT_TRUE(names);
  // The two files a and b: listFolder leaves out the "." and ".." entries that readdir also
  // returns.
  EXPECT_EQ(names->size(), 2u);
}

TEST(PosixFileSystem, CopiesThePermissionBits) {
  const testing::TemporaryDirectory dir;
  PosixFileSystem files;
  testing::writeFile(dir / "old", "");
  testing::writeFile(dir / "new", "");
  ::chmod((dir / "old").c_str(), 0640);
  ASSERT_TRUE(files.copyAttributes((dir / "old").string(), (dir / "new").string()));
  struct stat info {};
  ASSERT_EQ(::stat((dir / "new").c_str(), &info), 0);
  // The mask strips the file type, which st_mode carries beside the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // With no source to read, the copy fails at its first stat, before the target is touched.
  EXPECT_FALSE(files.copyAttributes((dir / "none").string(), (dir / "new").string()));
  EXPECT_EQ(errno, ENOENT);
}

TEST(PosixFileSystem, StandardOutputStaysOpenWhenClosed) {
  std::unique_ptr<WritableFile> out = openStandardOutput();
  EXPECT_TRUE(out->close());
  // F_GETFD fails on a closed descriptor, so any other answer shows that descriptor 1 survived.
  // The file was built as not owning it, which makes close() report success without closing.
  EXPECT_NE(::fcntl(STDOUT_FILENO, F_GETFD), -1);
}

TEST(ReasonText, GivesTheReasonOfAnErrno) {
  EXPECT_EQ(reasonText(ENOENT), std::strerror(ENOENT));
}

TEST(PosixFileSystem, LocksAFolderUnderEveryNameOfItAgainstAnyOtherHolder) {
  const testing::TemporaryDirectory dir;
  PosixFileSystem files;
  fs::create_directory(dir / "sub");
  fs::create_directory_symlink(dir / "sub", dir / "alias");
  // Neither a.cfg nor b.cfg exists: only the folder part of the name is opened, so a lock can be
  // taken before the file is created.
  std::unique_ptr<FolderLock> first = files.folderLock((dir / "sub" / "a.cfg").string());
  std::unique_ptr<FolderLock> second = files.folderLock((dir / "alias" / "b.cfg").string());
  ASSERT_TRUE(first && second);
  // The keys are built from device and inode, so the real folder and the link to it agree. LockSet
  // relies on this to recognise a folder it already holds under another name.
  EXPECT_EQ(first->key(), second->key());
  EXPECT_NE(first->key(), files.folderLock((dir / "x").string())->key());
  ASSERT_TRUE(first->tryTake());
  // flock locks belong to an open folder: another one, even in this process, finds it busy.
  EXPECT_FALSE(second->tryTake());
  // This is the errno on which LockSet::take keeps waiting; with an unrelated one it would go on
  // unlocked.
  EXPECT_EQ(errno, EWOULDBLOCK);
  // Destroying the lock object closes its descriptor, and that is what frees the folder for the
  // second holder.
  first.reset();
  EXPECT_TRUE(second->tryTake());
  // No folder: no lock to take.
  EXPECT_FALSE(files.folderLock((dir / "missing" / "a.cfg").string()));
  EXPECT_EQ(errno, ENOENT);
}

TEST(PosixFileSystem, LinksWithoutReplacingAndReportsAListingThatFails) {
  const testing::TemporaryDirectory dir;
  PosixFileSystem files;
  testing::writeFile(dir / "a", "1");
  testing::writeFile(dir / "b", "2");
  EXPECT_TRUE(files.link((dir / "a").string(), (dir / "c").string()));
  EXPECT_EQ(testing::readFile(dir / "c"), "1");
  EXPECT_FALSE(files.link((dir / "a").string(), (dir / "b").string()));
  // A hard link never replaces an existing name, which is why renameNoReplace can fall back on it.
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(files.listFolder((dir / "missing").string()));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(files.listFolder((dir / "a").string()));
  // A failed listing gives no value at all, so it can't be mistaken for an empty folder.
  EXPECT_EQ(errno, ENOTDIR);
}

}  // namespace
}  // namespace platform
