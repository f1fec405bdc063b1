// Runs the ormiva executable on the real disk where the file replacement meets the host's file
// system: symbolic links, permission bits and owners, a folder the user may not write.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/host_files.h"

namespace ormiva {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::runProcess;
using platform::testing::writeFile;

const char kOld[] = "[a]\r\nx=1\r\n";
const char kNew[] = "[a]\r\nx=2\r\n";

/// A scratch folder with A.CMD, which sets x to 2 in [a].
struct Scratch {
  Scratch() { writeFile(dir / "A.CMD", "+[a]x=2\r\n"); }
  platform::testing::ProcessResult run(std::vector<std::string> args, int user = -1) {
    return runProcess(ORMIVA_BINARY, args, {}, "", dir.path(), {}, user);
  }
  platform::testing::TemporaryDirectory dir;
};

TEST(FileReplacement, ALinkedIniFileIsEditedAtItsFinalTargetAndTheLinksStay) {
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "symbolic links: the Win32 calls follow them, and Windows users have few";
  Scratch scratch;
  fs::create_directory(scratch.dir / "real");
  writeFile(scratch.dir / "real" / "SYSTEM.INI", kOld);
  fs::create_symlink("real/SYSTEM.INI", scratch.dir / "WIN.INI");
  fs::create_symlink("WIN.INI", scratch.dir / "CHAIN.INI");
  for (const char* name : {"WIN.INI", "CHAIN.INI"}) {
    const platform::testing::ProcessResult run = scratch.run({"/s", name, "A.CMD"});
    EXPECT_EQ(run.exitCode, 0) << name << run.out;
    EXPECT_EQ(fs::read_symlink(scratch.dir / "WIN.INI"), "real/SYSTEM.INI");
    EXPECT_EQ(fs::read_symlink(scratch.dir / "CHAIN.INI"), "WIN.INI");
    EXPECT_EQ(readFile(scratch.dir / "real" / "SYSTEM.INI"), kNew) << name;
    // The backup lies beside the target and is named after it.
    EXPECT_TRUE(fs::is_regular_file(scratch.dir / "real" / "SYSTEM.bak")) << name;
    EXPECT_FALSE(fs::exists(scratch.dir / "WIN.bak")) << name;
    EXPECT_FALSE(fs::exists(scratch.dir / "CHAIN.bak")) << name;
  }
  EXPECT_EQ(readFile(scratch.dir / "real" / "SYSTEM.bak"), kNew);
}

TEST(FileReplacement, ADosNameInAnotherLetterCaseThatIsALinkIsFoundThenFollowed) {
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "symbolic links: the Win32 calls follow them, and Windows users have few";
  Scratch scratch;
  fs::create_directories(scratch.dir / "c" / "Windows");
  fs::create_directory(scratch.dir / "real");
  writeFile(scratch.dir / "real" / "System.ini", kOld);
  writeFile(scratch.dir / "real" / "SYSTEM.BAK", "[older]\r\n");
  fs::create_symlink("../../real/System.ini", scratch.dir / "c" / "Windows" / "win.ini");
  const platform::testing::ProcessResult run =
      runProcess(ORMIVA_BINARY, {"/s", "/v", "C:\\WINDOWS\\WIN.INI", "A.CMD"}, {"DOS_DRIVES=C=c"},
                 "", scratch.dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // The name is found on the host first, and shown once; the link found there is followed.
  EXPECT_NE(run.out.find("Using <c/Windows/win.ini> for <C:\\WINDOWS\\WIN.INI>\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(fs::read_symlink(scratch.dir / "c" / "Windows" / "win.ini"), "../../real/System.ini");
  EXPECT_EQ(readFile(scratch.dir / "real" / "System.ini"), kNew);
  // The backup lies beside the target, named after it; the old one in another letter case went.
  EXPECT_EQ(readFile(scratch.dir / "real" / "System.bak"), kOld);
  EXPECT_FALSE(fs::exists(scratch.dir / "real" / "SYSTEM.BAK"));
  EXPECT_FALSE(fs::exists(scratch.dir / "c" / "Windows" / "win.bak"));
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch.dir / "real"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"System.bak", "System.ini"}));
}

TEST(FileReplacement, ADanglingLinkIsAMissingFileCreatedAtItsTargetWithN) {
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "symbolic links: the Win32 calls follow them, and Windows users have few";
  Scratch scratch;
  fs::create_directory(scratch.dir / "real");
  fs::create_symlink("real/NEW.INI", scratch.dir / "NEW.INI");
  platform::testing::ProcessResult run = scratch.run({"NEW.INI", "A.CMD"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("**** ERROR **** Can't find <NEW.INI>\n"), std::string::npos) << run.out;

  run = scratch.run({"/s", "/n", "NEW.INI", "A.CMD"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(fs::read_symlink(scratch.dir / "NEW.INI"), "real/NEW.INI");
  EXPECT_EQ(readFile(scratch.dir / "real" / "NEW.INI"), kNew);
}

TEST(FileReplacement, TheNewFileKeepsPermissionBitsAndOwner) {
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "no permission bits or owners on Windows (WindowsHost checks the attributes)";
  const bool root = platform::testing::runningAsRoot();
  for (fs::perms mode : {fs::perms(0640), fs::perms(0604), fs::perms(0775)}) {
    Scratch scratch;
    const fs::path ini = scratch.dir / "WIN.INI";
    writeFile(ini, kOld);
    fs::permissions(ini, mode);
    // Only root may give a file away; then the new file goes to the same owner and group.
    if (root) {
      ASSERT_TRUE(platform::testing::giveTo(ini, {1234, 5678}));
    }
    const platform::testing::ProcessResult run = scratch.run({"/s", "WIN.INI", "A.CMD"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readFile(ini), kNew);
    EXPECT_EQ(fs::status(ini).permissions() & fs::perms::all, mode);
    if (root) {
      EXPECT_EQ(platform::testing::ownerOf(ini).user, 1234u);
      EXPECT_EQ(platform::testing::ownerOf(ini).group, 5678u);
    }
  }
}

TEST(FileReplacement, AFolderTheUserMayNotWriteLeavesEverythingAsItWas) {
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "folder permissions: a read-only folder on Windows can still be written";
  // As root the run is made as another user, who owns the files but may not write the folder.
  const int user = platform::testing::runningAsRoot() ? 65534 : -1;
  for (bool oldBackup : {false, true}) {
    Scratch scratch;
    const fs::path folder = scratch.dir / "ro";
    fs::create_directory(folder);
    writeFile(folder / "WIN.INI", kOld);
    if (oldBackup)
      writeFile(folder / "WIN.bak", "[old]\r\n");
    if (user >= 0) {
      for (const fs::path& path : {scratch.dir.path(), folder, folder / "WIN.INI",
                                   folder / "WIN.bak", scratch.dir / "A.CMD"}) {
        if (fs::exists(path)) {
          ASSERT_TRUE(platform::testing::giveTo(path, {65534, 65534}));
        }
      }
    }
    fs::permissions(folder, fs::perms(0555));
    const platform::testing::ProcessResult run = scratch.run({"ro/WIN.INI", "A.CMD"}, user);
    EXPECT_EQ(run.exitCode, 1);
    // The new file is made first, so that is what fails.
    EXPECT_NE(run.out.find("**** ERROR **** Can't open <ro/WIN.INI> to write outputfile\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(readFile(folder / "WIN.INI"), kOld);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
              oldBackup ? 2 : 1);
    fs::permissions(folder, fs::perms(0755));
  }
}

#ifndef _WIN32
TEST(FileReplacement, OnlyARegularFileIsReplacedButCmdFilesMayComeFromAPipe) {
  Scratch scratch;
  ASSERT_EQ(::mkfifo((scratch.dir / "PIPE.INI").c_str(), 0600), 0);
  fs::create_directory(scratch.dir / "DIR.INI");
  for (const char* name : {"/dev/null", "PIPE.INI", "DIR.INI"}) {
    for (const char* option : {"/v", "/n"}) {
      const platform::testing::ProcessResult run = scratch.run({option, name, "A.CMD"});
      EXPECT_EQ(run.exitCode, 1) << name;
      EXPECT_NE(run.out.find(std::string("**** ERROR **** <") + name + "> is not a regular file\n"),
                std::string::npos)
          << run.out;
    }
  }
  EXPECT_TRUE(fs::is_fifo(scratch.dir / "PIPE.INI"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_FALSE(fs::exists("/dev/null.bak"));
  EXPECT_FALSE(fs::exists(scratch.dir / "PIPE.bak"));
  // The CMD file read from a pipe (standard input) is no INI file to replace.
  writeFile(scratch.dir / "WIN.INI", kOld);
  const platform::testing::ProcessResult piped = runProcess(
      ORMIVA_BINARY, {"/s", "WIN.INI", "/dev/stdin"}, {}, "+[a]x=2\r\n", scratch.dir.path());
  EXPECT_EQ(piped.exitCode, 0) << piped.out;
  EXPECT_EQ(readFile(scratch.dir / "WIN.INI"), kNew);
}
#endif

}  // namespace
}  // namespace ormiva
