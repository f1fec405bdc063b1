// The Windows host's own facts, on the real tavlin: names beyond the ANSI code page and MAX_PATH,
// CR LF console lines, a folder named with its backslash, kept attributes, read-only files and
// devices.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32_file_system.h"
#include "testing/tavlin_run.h"

namespace tavlin::test {
namespace {

namespace fs = std::filesystem;

// The sample group is only ever copied from; the backup checks compare against it, so a group file
// that was merely renamed must still match it byte for byte.
const fs::path kTools = fs::path(TAVLIN_SAMPLES) / "win31igdrv" / "TOOLS.GRP";

TEST(WindowsHost, NamesOutsideTheAnsiCodePageAndBeyondMaxPathRoundTrip) {
  TemporaryDirectory dir;
  ASSERT_TRUE(fs::exists(kTools));
  const std::wstring japanese = L"\u65E5\u672C";  // 日本
  fs::copy_file(kTools, dir.path() / (japanese + L".GRP"));
  // The same two characters as `japanese`, spelled as UTF-8 bytes because runTavlin takes its
  // arguments as narrow strings.
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC";
  RunResult run = runTavlin(dir.path(), {"/d", utf8 + ".GRP", utf8 + ".GRI"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  run = runTavlin(dir.path(), {"/c", utf8 + ".GRP", utf8 + ".GRI"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The old group is the backup; the new one is built from the GRI file (without the icons).
  EXPECT_NE(readBytes(dir.path() / (japanese + L".GRI")).find("[Group Info]"), std::string::npos);
  // /c moves the existing group to the .GRB name before the new one takes its place, so the backup
  // holds the sample's exact bytes.
  EXPECT_EQ(readBytes(dir.path() / (japanese + L".GRB")), readBytes(kTools));
  EXPECT_EQ(readBytes(dir.path() / (japanese + L".GRP")).substr(0, 4), "PMCC");

  // An absolute path of more than 300 characters.
  fs::path deep = dir.path();
  // Six folder names of 49 letters, each with its separator, add 6 * 50 = 300 characters to the
  // temporary folder's path, well past MAX_PATH, while each single name stays short enough for the
  // file system.
  for (int i = 0; i < 6; ++i) {
    deep /= std::string(49, static_cast<char>('a' + i));
  }
  // The test's own calls need the "\\?\" prefix to get past MAX_PATH. tavlin is given the plain
  // path below and has to reach the file by itself.
  ASSERT_TRUE(fs::create_directories(L"\\\\?\\" + deep.wstring()));
  const std::string grp = (deep / "T.GRP").string();
  ASSERT_GT(grp.size(), 300u);
  fs::copy_file(kTools, L"\\\\?\\" + (deep / "T.GRP").wstring());
  run = runTavlin(dir.path(), {"/d", grp, (deep / "T.GRI").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  run = runTavlin(dir.path(), {"/c", grp, (deep / "T.GRI").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(readBytes(L"\\\\?\\" + (deep / "T.GRB").wstring()), readBytes(kTools));
  // Both groups were made from the same sample by the same two steps, so neither the name nor the
  // path length may show in the bytes.
  EXPECT_EQ(readBytes(L"\\\\?\\" + (deep / "T.GRP").wstring()),
            readBytes(dir.path() / (japanese + L".GRP")));
}

TEST(WindowsHost, ConsoleLinesEndInCrLfAndAFolderWithItsBackslashStays) {
  TemporaryDirectory dir;
  writeBytes(dir / "small.gri", "[Group Info]\r\n[A]\r\n");
  fs::create_directory(dir / "folder");
  const RunResult run = runTavlin(dir.path(), {"/c", "folder\\", "small.gri"});
  // Checked on rawOutput, since `output` has its CR LF already turned into "\n".
  EXPECT_EQ(run.rawOutput, "Tavlin  V1.02 1994.11.22\r\nCan't create outfile <folder\\>\r\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  // A folder.grb would mean that the folder had been renamed as if it were an old group to back
  // up.
  EXPECT_FALSE(fs::exists(dir / "folder.grb"));
}

/// The attributes of file `path`.
DWORD attributesOf(const fs::path& path) {
  return ::GetFileAttributesW(path.c_str());
}

TEST(WindowsHost, OutputsKeepTheirHiddenSystemAndArchiveAttributesButNotReadOnly) {
  TemporaryDirectory dir;
  fs::copy_file(kTools, dir / "a.grp");
  // The output must exist before the run, as its attributes are what the new file takes over.
  writeBytes(dir / "a.gri", "old text\r\n");
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(::SetFileAttributesW((dir / "a.gri").c_str(), kKept));
  ASSERT_EQ(runTavlin(dir.path(), {"/d", "a.grp", "a.gri"}).exitCode, 0);
  EXPECT_EQ(attributesOf(dir / "a.gri") & kKept, kKept);

  // A read-only group is backed up as it is; the new group is an ordinary file.
  ASSERT_TRUE(::SetFileAttributesW((dir / "a.grp").c_str(), FILE_ATTRIBUTE_READONLY | kKept));
  RunResult run = runTavlin(dir.path(), {"/c", "a.grp", "a.gri"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(attributesOf(dir / "a.grb") & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
  // The mask includes the read-only bit, so equality with kKept proves both that the three
  // attributes are set and that read-only is clear.
  EXPECT_EQ(attributesOf(dir / "a.grp") & (FILE_ATTRIBUTE_READONLY | kKept), kKept);
  const std::string created = readBytes(dir / "a.grp");

  // With the older backup there, a read-only group is not replaced.
  ASSERT_TRUE(::SetFileAttributesW((dir / "a.grp").c_str(), FILE_ATTRIBUTE_READONLY));
  // a.grb is already taken, so this time a.grp is not moved out of the way and the new group would
  // have to replace it directly, which its read-only attribute forbids.
  run = runTavlin(dir.path(), {"/c", "a.grp", "a.gri"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("Can't write outfile <a.grp>: Permission denied\n"), std::string::npos)
      << run.output;
  EXPECT_EQ(readBytes(dir / "a.grp"), created);
  EXPECT_EQ(readBytes(dir / "a.grb"), readBytes(kTools));
  // The exact list also shows that the failed run left no temporary file behind.
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"a.grb", "a.gri", "a.grp"}));
  // Windows does not delete read-only files, so the attributes are reset before the temporary
  // folder is cleaned up.
  for (const char* name : {"a.grb", "a.gri", "a.grp"}) {
    ::SetFileAttributesW((dir / name).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST(WindowsHost, AFolderIsListedWithoutItsDotEntriesAndAnythingThereExists) {
  TemporaryDirectory dir;
  writeBytes(dir / "Main.grp", "group");
  fs::create_directory(dir / "sub");
  platform::Win32FileSystem files;
  std::optional<std::vector<std::string>> names = files.listFolder(dir.path().string());
  ASSERT_TRUE(names);
  // The search returns entries in whatever order the file system keeps them.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"Main.grp", "sub"}));
  // An empty folder gives an empty list, which differs from the nullopt of a folder that cannot be
  // listed, as on the next line.
  EXPECT_EQ(files.listFolder((dir / "sub").string() + "\\"), std::vector<std::string>{});
  EXPECT_FALSE(files.listFolder((dir / "none").string()));
  // The file was written as Main.grp; the lookup ignores case.
  EXPECT_TRUE(files.exists((dir / "MAIN.GRP").string()));
  EXPECT_FALSE(files.exists((dir / "none").string()));
}

TEST(WindowsHost, ADeviceIsWrittenInPlace) {
  TemporaryDirectory dir;
  fs::copy_file(kTools, dir / "a.grp");
  const RunResult run = runTavlin(dir.path(), {"/d", "a.grp", "NUL"});
  EXPECT_EQ(run.output, kBanner);
  EXPECT_EQ(run.exitCode, 0);
  // Neither a file called NUL nor a temporary one beside it may appear.
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"a.grp"});
}

}  // namespace
}  // namespace tavlin::test
