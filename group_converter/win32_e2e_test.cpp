// The Windows host's own facts, on the real tavlin: names beyond the ANSI code page and MAX_PATH,
// CR LF console lines, and a folder named with its backslash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_process.h"

namespace tavlin::test {
namespace {

namespace fs = std::filesystem;

const fs::path kTools = fs::path(TAVLIN_SAMPLES) / "win31igdrv" / "TOOLS.GRP";

TEST(WindowsHost, NamesOutsideTheAnsiCodePageAndBeyondMaxPathRoundTrip) {
  ScratchDir dir;
  ASSERT_TRUE(fs::exists(kTools));
  const std::wstring japanese = L"\u65E5\u672C";  // 日本
  fs::copy_file(kTools, dir.path() / (japanese + L".GRP"));
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC";
  RunResult run = runTavlin(dir.path(), {"/d", utf8 + ".GRP", utf8 + ".GRI"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  run = runTavlin(dir.path(), {"/c", utf8 + ".GRP", utf8 + ".GRI"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The old group is the backup; the new one is built from the GRI file (without the icons).
  EXPECT_NE(readBytes(dir.path() / (japanese + L".GRI")).find("[Group Info]"), std::string::npos);
  EXPECT_EQ(readBytes(dir.path() / (japanese + L".GRB")), readBytes(kTools));
  EXPECT_EQ(readBytes(dir.path() / (japanese + L".GRP")).substr(0, 4), "PMCC");

  // An absolute path of more than 300 characters.
  fs::path deep = dir.path();
  for (int i = 0; i < 6; ++i) {
    deep /= std::string(49, static_cast<char>('a' + i));
  }
  ASSERT_TRUE(fs::create_directories(L"\\\\?\\" + deep.wstring()));
  const std::string grp = (deep / "T.GRP").string();
  ASSERT_GT(grp.size(), 300u);
  fs::copy_file(kTools, L"\\\\?\\" + (deep / "T.GRP").wstring());
  run = runTavlin(dir.path(), {"/d", grp, (deep / "T.GRI").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  run = runTavlin(dir.path(), {"/c", grp, (deep / "T.GRI").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(readBytes(L"\\\\?\\" + (deep / "T.GRB").wstring()), readBytes(kTools));
  EXPECT_EQ(readBytes(L"\\\\?\\" + (deep / "T.GRP").wstring()),
            readBytes(dir.path() / (japanese + L".GRP")));
}

TEST(WindowsHost, ConsoleLinesEndInCrLfAndAFolderWithItsBackslashStays) {
  ScratchDir dir;
  writeBytes(dir / "small.gri", "[A]\r\n");
  fs::create_directory(dir / "folder");
  const RunResult run = runTavlin(dir.path(), {"/c", "folder\\", "small.gri"});
  EXPECT_EQ(run.rawOutput, "Tavlin  V1.02 1994.11.22\r\nCan't create outfile <folder\\>\r\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_FALSE(fs::exists(dir / "folder.grb"));
}

}  // namespace
}  // namespace tavlin::test
