// How the real tavlin replaces its output files on a real disk: links, permission bits and owner
// kept, folders it cannot write, a backup name taken by a folder, a console that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/tavlin_run.h"

namespace tavlin::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGroup = fs::path(TAVLIN_SAMPLES) / "win31igdrv" / "TOOLS.GRP";
const std::string kGri = "[Group Info]\r\nPRGName=New\r\n[Item]\r\nCommand=a.exe\r\n";

/// The GRP file that /c makes of kGri.
std::string createdGroup() {
  TemporaryDirectory dir;
  writeBytes(dir / "n.gri", kGri);
  runTavlin(dir.path(), {"/c", "n.grp", "n.gri"});
  return readBytes(dir / "n.grp");
}

unsigned modeOf(const fs::path& path) {
  return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::all);
}

TEST(OutputFiles, ALinkedNameIsFollowedAndTheLinkStays) {
  if (windowsHost()) {
    GTEST_SKIP() << "symbolic links: the Win32 calls follow them, and Windows users have few";
  }
  const std::string created = createdGroup();
  TemporaryDirectory dir;
  fs::create_directory(dir / "real");
  fs::copy_file(kGroup, dir / "real" / "SYS.GRP");
  fs::create_symlink("real/SYS.GRP", dir / "link.grp");
  writeBytes(dir / "real" / "SYS.GRI", "old text\r\n");
  fs::create_symlink("real/SYS.GRI", dir / "link.gri");
  writeBytes(dir / "a.gri", kGri);

  // The GRI file of /d and the GRP file of /c are both written at the link's target.
  const RunResult decompiled = runTavlin(dir.path(), {"/d", "link.grp", "link.gri"});
  EXPECT_EQ(decompiled.output, kBanner);
  EXPECT_NE(readBytes(dir / "real" / "SYS.GRI").find("[Group Info]"), std::string::npos);
  const RunResult run = runTavlin(dir.path(), {"/c", "link.grp", "a.gri"});
  EXPECT_EQ(run.output, kBanner + "10");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(fs::read_symlink(dir / "link.grp"), "real/SYS.GRP");
  EXPECT_EQ(fs::read_symlink(dir / "link.gri"), "real/SYS.GRI");
  EXPECT_EQ(readBytes(dir / "real" / "SYS.GRP"), created);
  EXPECT_EQ(readBytes(dir / "real" / "SYS.GRb"), readBytes(kGroup));  // named from the target
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"a.gri", "link.gri", "link.grp", "real"}));
  EXPECT_EQ(filesIn(dir / "real"), (std::vector<std::string>{"SYS.GRI", "SYS.GRP", "SYS.GRb"}));

  // A dangling link is a missing group: it is created at the link's target.
  fs::create_symlink("real/NEW.GRP", dir / "new.grp");
  EXPECT_EQ(runTavlin(dir.path(), {"/c", "new.grp", "a.gri"}).exitCode, 0);
  EXPECT_EQ(readBytes(dir / "real" / "NEW.GRP"), created);
  EXPECT_TRUE(fs::is_symlink(dir / "new.grp"));
  EXPECT_FALSE(fs::exists(dir / "real" / "NEW.GRb"));
}

TEST(OutputFiles, ADosNameIsFoundFirstAndItsLinkFollowedThen) {
  if (windowsHost()) {
    GTEST_SKIP() << "symbolic links: the Win32 calls follow them, and Windows users have few";
  }
  const std::string created = createdGroup();
  TemporaryDirectory dir;
  fs::create_directories(dir / "c" / "Windows");
  fs::create_directory(dir / "real");
  fs::copy_file(kGroup, dir / "real" / "Sys.grp");
  fs::create_symlink("../../real/Sys.grp", dir / "c" / "Windows" / "main.grp");
  fs::create_symlink("../../real/Sys.gri", dir / "c" / "Windows" / "main.gri");
  writeBytes(dir / "real" / "Sys.gri", "old text\r\n");
  writeBytes(dir / "a.gri", kGri);
  const RunSetup drives{.environment = {"DOS_DRIVES=C=c"}};

  // The DOS name leads to the link in another letter case; the new file replaces its target.
  const RunResult decompiled =
      runTavlin(dir.path(), {"/d", "C:\\WINDOWS\\MAIN.GRP", "C:\\WINDOWS\\MAIN.GRI"}, 0, drives);
  EXPECT_EQ(decompiled.output, kBanner);
  EXPECT_EQ(decompiled.exitCode, 0);
  EXPECT_NE(readBytes(dir / "real" / "Sys.gri").find("<C:\\WINDOWS\\MAIN.GRP>"), std::string::npos);
  const RunResult run = runTavlin(dir.path(), {"/c", "C:\\WINDOWS\\MAIN.GRP", "a.gri"}, 0, drives);
  EXPECT_EQ(run.output, kBanner + "10");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(readBytes(dir / "real" / "Sys.grp"), created);
  EXPECT_EQ(readBytes(dir / "real" / "Sys.grb"), readBytes(kGroup));  // named from the target
  EXPECT_EQ(filesIn(dir / "c" / "Windows"), (std::vector<std::string>{"main.gri", "main.grp"}));
  EXPECT_EQ(filesIn(dir / "real"), (std::vector<std::string>{"Sys.grb", "Sys.gri", "Sys.grp"}));

  // An old backup beside the target in another letter case is the one kept.
  writeBytes(dir / "real" / "Sys.grb", "");
  fs::rename(dir / "real" / "Sys.grb", dir / "real" / "SYS.GRB");
  ASSERT_EQ(runTavlin(dir.path(), {"/c", "C:\\WINDOWS\\MAIN.GRP", "a.gri"}, 0, drives).exitCode, 0);
  EXPECT_EQ(readBytes(dir / "real" / "SYS.GRB"), "");
  EXPECT_EQ(filesIn(dir / "real"), (std::vector<std::string>{"SYS.GRB", "Sys.gri", "Sys.grp"}));
}

TEST(OutputFiles, PermissionBitsAndOwnerAreKept) {
  if (windowsHost()) {
    GTEST_SKIP() << "no permission bits or owners on Windows (WindowsHost checks the attributes)";
  }
  TemporaryDirectory dir;
  fs::copy_file(kGroup, dir / "a.grp");
  writeBytes(dir / "a.gri", "old text\r\n");
  fs::permissions(dir / "a.grp", fs::perms(0640));
  fs::permissions(dir / "a.gri", fs::perms(0604));
  const bool root = runningAsRoot();
  if (root) {
    ASSERT_TRUE(giveTo(dir / "a.grp", {kUnprivilegedId, kUnprivilegedId}));
  }
  ASSERT_EQ(runTavlin(dir.path(), {"/d", "a.grp", "a.gri"}).exitCode, 0);
  EXPECT_EQ(modeOf(dir / "a.gri"), 0604u);
  ASSERT_EQ(runTavlin(dir.path(), {"/c", "a.grp", "a.gri"}).exitCode, 0);
  EXPECT_EQ(modeOf(dir / "a.grp"), 0640u);
  EXPECT_EQ(modeOf(dir / "a.grb"), 0640u);
  // A second run replaces the group beside the older backup, and keeps the mode too.
  ASSERT_EQ(runTavlin(dir.path(), {"/c", "a.grp", "a.gri"}).exitCode, 0);
  EXPECT_EQ(modeOf(dir / "a.grp"), 0640u);
  if (root) {
    EXPECT_EQ(ownerOf(dir / "a.grp").user, kUnprivilegedId);
    EXPECT_EQ(ownerOf(dir / "a.grp").group, kUnprivilegedId);
  }
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"a.grb", "a.gri", "a.grp"}));
}

// A folder the user cannot write, with files in it the user can write: no backup can be made
// and no new file put beside the old one, so nothing is changed.
TEST(OutputFiles, AFolderThatCannotBeWrittenChangesNothing) {
  if (windowsHost()) {
    GTEST_SKIP() << "folder permissions: a read-only folder on Windows can still be written";
  }
  TemporaryDirectory dir;
  fs::copy_file(kGroup, dir / "a.grp");
  writeBytes(dir / "a.gri", kGri);
  for (const char* name : {"a.grp", "a.gri"}) {
    fs::permissions(dir / name, fs::perms(0666));
  }
  fs::permissions(dir.path(), fs::perms(0555));
  const RunResult created =
      runTavlin(dir.path(), {"/c", "a.grp", "a.gri"}, 0, {.unprivileged = true});
  const RunResult decompiled =
      runTavlin(dir.path(), {"/d", "a.grp", "a.gri"}, 0, {.unprivileged = true});
  fs::permissions(dir.path(), fs::perms(0700));
  EXPECT_EQ(created.output, kBanner + "Can't rename <a.grp> to <a.grb>: Permission denied\n");
  EXPECT_EQ(created.exitCode, 2);
  EXPECT_EQ(decompiled.output, kBanner + "Can't create outputfile <a.gri>\n");
  EXPECT_EQ(decompiled.exitCode, 6);
  EXPECT_EQ(readBytes(dir / "a.grp"), readBytes(kGroup));
  EXPECT_EQ(readBytes(dir / "a.gri"), kGri);
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"a.gri", "a.grp"}));
}

TEST(OutputFiles, AFolderUnderTheBackupNameChangesNothing) {
  TemporaryDirectory dir;
  fs::copy_file(kGroup, dir / "a.grp");
  writeBytes(dir / "a.gri", kGri);
  fs::create_directory(dir / "a.grb");
  const RunResult run = runTavlin(dir.path(), {"/c", "a.grp", "a.gri"});
  EXPECT_EQ(run.output, kBanner + "Can't rename <a.grp> to <a.grb>: Is a directory\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(readBytes(dir / "a.grp"), readBytes(kGroup));
  EXPECT_TRUE(fs::is_empty(dir / "a.grb"));
}

TEST(OutputFiles, AConsoleThatCannotBeWrittenFailsTheRun) {
  if (windowsHost()) {
    GTEST_SKIP() << "no /dev/full (on Windows no device that is always full)";
  }
  TemporaryDirectory dir;
  writeBytes(dir / "a.gri", kGri);
  const RunResult run = runTavlin(dir.path(), {"/c", "a.grp", "a.gri"}, 0, {.consoleFull = true});
  EXPECT_EQ(run.output, "Can't write <standard output>: No space left on device\n");
  EXPECT_EQ(run.exitCode, 8);
  // A run that failed anyway keeps its own exit code, and says why its message is missing.
  const RunResult failed =
      runTavlin(dir.path(), {"/c", "a.grp", "none.gri"}, 0, {.consoleFull = true});
  EXPECT_EQ(failed.exitCode, 4);
  EXPECT_EQ(failed.output, "Can't write <standard output>: No space left on device\n");
}

}  // namespace
}  // namespace tavlin::test
