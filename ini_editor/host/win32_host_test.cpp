// The Windows host's own facts, on the real ormiva: names beyond the ANSI code page and MAX_PATH,
// CR LF console lines, drive-relative names, read-only files and files held open by others, kept
// attributes, the pause on a pipe, environment names that ignore letter case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/host_platform.h"
#include "platform/testing/host_files.h"
#include "platform/win32_file_system.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;

// Compared with `out`, where lines end in a plain "\n"; `rawOut` holds the bytes as the run wrote
// them, with CR LF.
const std::string kBanner = "Ormiva V1.27 1994.11.16 - modifies INI-Files with CMD-Files\n";
// Differs from kEdited in the value alone, so kEdited in the INI file shows the edit and kIni in
// the backup shows the original was kept.
const std::string kIni = "[a]\r\nx=1\r\n";
const std::string kEdited = "[a]\r\nx=2\r\n";

/// Runs ormiva on `ini` with A.CMD (x=2 in [a]) in `dir`.
platform::testing::ProcessResult editIni(const platform::testing::TemporaryDirectory& dir,
                                         const std::string& ini,
                                         std::vector<std::string> switches = {}) {
  // Written anew on each call, so a test can run several edits in one directory. The run starts in
  // that directory, which lets the names stay relative and appear that way in its messages.
  writeFile(dir / "A.CMD", "+[a]x=2\r\n");
  switches.push_back(ini);
  switches.push_back("A.CMD");
  return platform::testing::runProcess(ORMIVA_BINARY, switches, {}, "", dir.path());
}

TEST(WindowsHost, NamesOutsideTheAnsiCodePageAndBeyondMaxPath) {
  platform::testing::TemporaryDirectory dir;
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本
  // u8path is needed because a path made from a plain std::string would take the bytes as the ANSI
  // code page.
  writeFile(dir / fs::u8path(japanese + ".INI"), kIni);
  platform::testing::ProcessResult run = editIni(dir, japanese + ".INI");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(readFile(dir / fs::u8path(japanese + ".INI")), kEdited);
  EXPECT_EQ(readFile(dir / fs::u8path(japanese + ".bak")), kIni);

  // A name of 200 characters (ormiva's names hold at most 255) in a folder of 200 more: the
  // full path is beyond MAX_PATH.
  const fs::path cwd = dir / std::string(200, 'w');
  // A process can't start in a folder beyond MAX_PATH, so the length is split between this folder
  // and the relative name given to the run.
  fs::create_directory(cwd);
  // Four parts of 45 characters and three separators make 183; "\WIN.INI" brings the name to 191,
  // within ormiva's limit of 255.
  fs::path name;
  for (int i = 0; i < 4; ++i)
    name /= std::string(45, static_cast<char>('a' + i));
  // The "\\?\" prefix lifts the MAX_PATH limit for the test's own file calls. The run below gets
  // the relative name without it and has to cope with the length itself.
  const std::wstring longIni = L"\\\\?\\" + (cwd / name / "WIN.INI").wstring();
  // Prefix, folder, name and separators come to 397 characters before the temporary directory's
  // own path is counted, so this holds for any usual one.
  ASSERT_GT(longIni.size(), 400u);
  ASSERT_TRUE(fs::create_directories(L"\\\\?\\" + (cwd / name).wstring()));
  writeFile(longIni, kIni);
  // editIni would write the command file to, and start in, the temporary directory itself; this
  // run has to start in `cwd`.
  writeFile(cwd / "A.CMD", "+[a]x=2\r\n");
  run = platform::testing::runProcess(ORMIVA_BINARY, {(name / "WIN.INI").string(), "A.CMD"}, {}, "",
                                      cwd);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(readFile(longIni), kEdited);
  EXPECT_EQ(readFile(L"\\\\?\\" + (cwd / name / "WIN.bak").wstring()), kIni);
}

TEST(WindowsHost, ConsoleLinesEndInCrLfAndBackupsInTheCurrentFolderAreDotBackslash) {
  platform::testing::TemporaryDirectory dir;
  writeFile(dir / "WIN.INI", kIni);
  // The message checked below appears only when there is an old backup to delete.
  writeFile(dir / "WIN.bak", "old");
  // A dry run first, which shows the backup as the real run then does.
  for (const char* mode : {"--dry-run", "/v"}) {
    // The mode "/v" merely repeats the switch, which makes the second pass the real run.
    const platform::testing::ProcessResult run = editIni(dir, "WIN.INI", {"/v", mode});
    EXPECT_EQ(run.exitCode, 0);
    // One character more than kBanner, because its "\n" takes two bytes in the raw output.
    EXPECT_EQ(run.rawOut.substr(0, kBanner.size() + 1),
              kBanner.substr(0, kBanner.size() - 1) + "\r\n");
    EXPECT_NE(run.rawOut.find("Deleting old backup :.\\WIN.bak\r\n"), std::string::npos)
        << run.rawOut;
  }
}

TEST(WindowsHost, ADriveRelativeNameIsInTheCurrentFolderOfItsDrive) {
  platform::testing::TemporaryDirectory dir;
  writeFile(dir / "WIN.INI", kIni);
  // The root name has no backslash, so "C:WIN.INI" means the drive's current folder, not its root.
  const std::string drive = dir.path().root_name().string();  // "C:", the run's current drive
  // A temporary directory on a network share has a longer root name and no drive to be relative
  // to.
  ASSERT_EQ(drive.size(), 2u);
  const platform::testing::ProcessResult run = editIni(dir, drive + "WIN.INI", {"/v"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(readFile(dir / "WIN.INI"), kEdited);
  EXPECT_EQ(readFile(dir / "WIN.bak"), kIni);
}

TEST(WindowsHost, AReadOnlyOldBackupOrAnIniHeldOpenStopsTheRunWithNothingChanged) {
  {
    platform::testing::TemporaryDirectory dir;
    writeFile(dir / "WIN.INI", kIni);
    writeFile(dir / "WIN.bak", "old");
    // Windows refuses to delete a read-only file, which stops the run before it touches the INI
    // file.
    ASSERT_TRUE(::SetFileAttributesW((dir / "WIN.bak").c_str(), FILE_ATTRIBUTE_READONLY));
    const platform::testing::ProcessResult run = editIni(dir, "WIN.INI");
    EXPECT_EQ(run.exitCode, 1);
    // Compares the whole output: the banner and this one error, nothing after it.
    EXPECT_EQ(run.out, kBanner + "**** ERROR **** Can't delete old backupfile <.\\WIN.bak>\n");
    EXPECT_EQ(readFile(dir / "WIN.INI"), kIni);
    EXPECT_EQ(readFile(dir / "WIN.bak"), "old");
    ::SetFileAttributesW((dir / "WIN.bak").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  {
    platform::testing::TemporaryDirectory dir;
    writeFile(dir / "WIN.INI", kIni);
    // Another program reads and writes it, but does not let it be renamed or deleted.
    HANDLE held =
        ::CreateFileW((dir / "WIN.INI").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The handle was opened without FILE_SHARE_DELETE, which a rename by anyone else needs. If the
    // open failed, nothing would block the run and the checks below would mean nothing.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const platform::testing::ProcessResult run = editIni(dir, "WIN.INI");
    ::CloseHandle(held);
    EXPECT_EQ(run.exitCode, 1);
    // With no old backup to delete, the rename is the step that fails.
    EXPECT_EQ(run.out, kBanner + "**** ERROR **** Can't rename <WIN.INI> to <.\\WIN.bak>\n");
    EXPECT_EQ(readFile(dir / "WIN.INI"), kIni);
    EXPECT_FALSE(fs::exists(dir / "WIN.bak"));
  }
}

TEST(WindowsHost, AFolderNameWithItsBackslashIsNoIniFile) {
  platform::testing::TemporaryDirectory dir;
  fs::create_directory(dir / "WIN.INI");
  // The first spelling can be told from a file only by its attributes, the second already by its
  // last character.
  for (const char* name : {"WIN.INI", "WIN.INI\\"}) {
    const platform::testing::ProcessResult run = editIni(dir, name, {"/n"});
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_TRUE(fs::is_directory(dir / "WIN.INI")) << name;
    EXPECT_FALSE(fs::exists(dir / "WIN.bak")) << name;
  }
}

/// True when file `path` has every attribute of `attributes`.
bool hasAttributes(const fs::path& path, DWORD attributes) {
  // Other attributes may be set besides. Call it for an existing file: INVALID_FILE_ATTRIBUTES has
  // every bit set and would match any mask.
  return (::GetFileAttributesW(path.c_str()) & attributes) == attributes;
}

TEST(WindowsHost, TheNewIniKeepsTheHiddenSystemAndArchiveAttributes) {
  platform::testing::TemporaryDirectory dir;
  writeFile(dir / "WIN.INI", kIni);
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(::SetFileAttributesW((dir / "WIN.INI").c_str(), kKept));
  const platform::testing::ProcessResult run = editIni(dir, "WIN.INI", {"/s"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(readFile(dir / "WIN.INI"), kEdited);
  // The original was renamed to the backup, so this is a new file that has the attributes only
  // because the run carried them over.
  EXPECT_TRUE(hasAttributes(dir / "WIN.INI", kKept));
  // The backup is the renamed original and still has them too, so both are reset.
  for (const char* name : {"WIN.INI", "WIN.bak"})
    ::SetFileAttributesW((dir / name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsHost, TheEnvironmentFileKeepsItsAttributesAndAReadOnlyOneIsNotReplaced) {
  platform::testing::TemporaryDirectory dir;
  const fs::path env = dir / "env";
  writeFile(env, "OLD=1\n");
  ASSERT_TRUE(::SetFileAttributesW(env.c_str(), FILE_ATTRIBUTE_HIDDEN));
  testing::FakeEnvironment environment;
  environment.variables["ORMIVA_SHELL_ENV"] = env.string();
  testing::FakeConsole console;
  // The variables and console are fakes, but the file system is the real one, since attributes are
  // what is tested.
  platform::Win32FileSystem files;
  auto host = makeHostInterpreterEnvironment(environment, files, console);
  ASSERT_TRUE(host->setVariable("NEW", "2"));
  EXPECT_EQ(readFile(env), "OLD=1\nNEW=2\n");
  EXPECT_TRUE(hasAttributes(env, FILE_ATTRIBUTE_HIDDEN));

  // Replaces the whole set of attributes, so the file is no longer hidden.
  ASSERT_TRUE(::SetFileAttributesW(env.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(host->setVariable("NEWER", "3"));
  EXPECT_EQ(readFile(env), "OLD=1\nNEW=2\n");
  // The one entry is `env` itself: the refused change leaves no other file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  // The failure is told by the return value alone; printing it is left to the caller.
  EXPECT_EQ(console.output, "");
  ::SetFileAttributesW(env.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsHost, ThePauseReadsOneLineOfAPipeAndLeavesTheRest) {
  int ends[2];
  // In text mode the 13 characters written below become 15 bytes, as each "\n" goes in as CR LF.
  // They fit in the 256 bytes, so the write doesn't wait for a reader.
  ASSERT_EQ(::_pipe(ends, 256, _O_TEXT), 0);
  const std::string input = "first\nsecond\n";
  ASSERT_EQ(::_write(ends[1], input.data(), static_cast<unsigned>(input.size())),
            static_cast<int>(input.size()));
  ::_close(ends[1]);
  const int saved = ::_dup(0);
  ::_dup2(ends[0], 0);
  ::_close(ends[0]);
  StandardConsole console;
  // Kept for a check after standard input is restored, so that a failure is reported with the real
  // one back in place.
  const bool terminal = console.inputIsTerminal();
  console.readLine();
  std::string rest;
  char c;
  // Ends because the write end was closed above; otherwise a read of the emptied pipe would wait
  // forever.
  while (::_read(0, &c, 1) == 1)
    rest += c;
  ::_dup2(saved, 0);
  ::_close(saved);
  EXPECT_FALSE(terminal);
  EXPECT_EQ(rest, "second\n");
}

TEST(WindowsHost, EnvironmentNamesIgnoreLetterCaseAndAnEmptyValueIsSet) {
  ASSERT_TRUE(::SetEnvironmentVariableW(L"Ormiva_Test_Set", L"Value"));
  // An empty string sets the variable to an empty value; a null pointer, as in the cleanup below,
  // removes it.
  ASSERT_TRUE(::SetEnvironmentVariableW(L"Ormiva_Test_Empty", L""));
  ProcessEnvironment environment;
  EXPECT_EQ(environment.lookup("ORMIVA_TEST_SET"), "Value");
  EXPECT_TRUE(environment.isSet("ormiva_test_set"));
  EXPECT_TRUE(environment.isSet("ORMIVA_TEST_EMPTY"));
  // An unset variable gives an empty string as well, so only isSet tells the two apart.
  EXPECT_EQ(environment.lookup("ORMIVA_TEST_EMPTY"), "");
  EXPECT_FALSE(environment.isSet("ORMIVA_TEST_UNSET"));
  ::SetEnvironmentVariableW(L"Ormiva_Test_Set", nullptr);
  ::SetEnvironmentVariableW(L"Ormiva_Test_Empty", nullptr);
}

}  // namespace
}  // namespace ormiva
