#include "host/shell_env_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace ormiva {
namespace {

namespace fs = std::filesystem;

/// A fresh temporary directory, removed afterwards.
struct TempDir {
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "shellenv-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PosixShellEnvFiles, ReadsMissingAsEmptyAndFailsOnUnreadable) {
  TempDir dir;
  PosixShellEnvFiles files;
  EXPECT_EQ(files.read((dir.path / "none").string()), std::string());
  EXPECT_EQ(files.read(dir.path.string()), std::nullopt);  // a directory
  std::ofstream(dir.path / "env", std::ios::binary) << "A=1\nB=2";
  EXPECT_EQ(files.read((dir.path / "env").string()), "A=1\nB=2");
}

TEST(PosixShellEnvFiles, ReplacesKeepingPermissionsAndLeavesNoOtherFile) {
  TempDir dir;
  PosixShellEnvFiles files;
  fs::path env = dir.path / "env";
  std::ofstream(env, std::ios::binary) << "OLD=1\n";
  fs::permissions(env, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(files.replace(env.string(), "NEW=2\n"));
  EXPECT_EQ(slurp(env), "NEW=2\n");
  EXPECT_EQ(fs::status(env).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(PosixShellEnvFiles, FailedReplaceLeavesTheOldFileWhole) {
  TempDir dir;
  PosixShellEnvFiles files;
  EXPECT_FALSE(files.replace((dir.path / "missing" / "env").string(), "A=1\n"));
  // The target is a non-empty directory: the rename fails after the new file was written.
  fs::create_directories(dir.path / "env" / "inside");
  EXPECT_FALSE(files.replace((dir.path / "env").string(), "A=1\n"));
  EXPECT_TRUE(fs::is_directory(dir.path / "env" / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace ormiva
