/*
 * Runs the host's real file calls in a temporary directory made for each test. Reads are checked
 * for a missing file, a directory and a file without a final line end. Replacements are checked by
 * contents, permissions and the number of directory entries left, since a forgotten temporary file
 * would show up as a second entry.
 */
#include "host/shell_env_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "testing/host_files.h"

namespace ormiva {
namespace {

namespace fs = std::filesystem;

TEST(HostShellEnvFiles, ReadsMissingAsEmptyAndFailsOnUnreadable) {
  testing::TemporaryDirectory dir;
  const std::unique_ptr<ShellEnvFiles> host = makeHostShellEnvFiles();
  ShellEnvFiles& files = *host;
  EXPECT_EQ(files.read((dir / "none").string()), std::string());
  // On POSIX the open of a directory for reading succeeds and the read itself fails, so this takes
  // the later error path.
  EXPECT_EQ(files.read(dir.path().string()), std::nullopt);  // a directory
  std::ofstream(dir / "env", std::ios::binary) << "A=1\nB=2";
  EXPECT_EQ(files.read((dir / "env").string()), "A=1\nB=2");
}

TEST(HostShellEnvFiles, ReplacesKeepingPermissionsAndLeavesNoOtherFile) {
  if (testing::windowsHost())
    GTEST_SKIP() << "no permission bits on Windows (win32_shell_env_files_test: the attributes)";
  testing::TemporaryDirectory dir;
  const std::unique_ptr<ShellEnvFiles> host = makeHostShellEnvFiles();
  ShellEnvFiles& files = *host;
  fs::path env = dir / "env";
  std::ofstream(env, std::ios::binary) << "OLD=1\n";
  // This is mode 0640. Under the common umask 022 a new file would get 0644, so the check below
  // fails unless the old mode is carried over.
  fs::permissions(env, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(files.replace(env.string(), "NEW=2\n"));
  EXPECT_EQ(testing::readFile(env), "NEW=2\n");
  EXPECT_EQ(fs::status(env).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(HostShellEnvFiles, FailedReplaceLeavesTheOldFileWhole) {
  testing::TemporaryDirectory dir;
  const std::unique_ptr<ShellEnvFiles> host = makeHostShellEnvFiles();
  ShellEnvFiles& files = *host;
  // Here no new file can even be created, as its folder does not exist.
  EXPECT_FALSE(files.replace((dir / "missing" / "env").string(), "A=1\n"));
  // The target is a non-empty directory: the rename fails after the new file was written.
  fs::create_directories(dir / "env" / "inside");
  EXPECT_FALSE(files.replace((dir / "env").string(), "A=1\n"));
  EXPECT_TRUE(fs::is_directory(dir / "env" / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace ormiva
