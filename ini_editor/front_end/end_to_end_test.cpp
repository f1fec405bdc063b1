// Runs the ormiva executable on the fixture cases under testdata/cases and on the command-line
// refusals, comparing standard output, the exit code and every file left behind, byte for byte.
//
// A case folder holds:
//   args       the arguments, one a line ("@DIR@" stands for the run's directory)
//   stdout     what the run prints ("@DIR@" as in args)
//   stderr     what the run prints on standard error (nothing when absent; "@DIR@" as in args)
//   exit_code  the expected exit code (0 when absent)
//   stdin      standard input (empty when absent)
//   env        the environment, one NAME=value a line (nothing else is set)
//   input/     the files the run starts with, copied into an empty directory
//   expected/  every file the directory holds after the run; absent: the same as input/
//   windows/   what differs on Windows, where it replaces the entry of the same name: the
//              host's ".\" and its environment names that ignore case, names NTFS cannot hold
// Fixture files may be symbolic links, for example to the real INI files under samples/.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "front_end/backup_name.h"
#include "platform/testing/host_files.h"
#include "testing/text_lines.h"

namespace ormiva {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::runProcess;
using platform::testing::writeFile;
using testing::lines;
using Tree = std::map<std::string, std::string>;

const fs::path kTestData = ORMIVA_TESTDATA;
const std::string kBanner = "Ormiva V1.27 1994.11.16 - modifies INI-Files with CMD-Files\n";

/// Every file under `root`, by path relative to it, with its content (links followed).
Tree readTree(const fs::path& root) {
  Tree tree;
  if (!fs::exists(root))
    return tree;
  for (auto it =
           fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink);
       it != fs::recursive_directory_iterator(); ++it) {
    if (fs::is_regular_file(it->path()))
      tree[it->path().lexically_relative(root).string()] = readFile(it->path());
  }
  return tree;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

/// Shows CR and LF so that line-end differences are visible in a failure.
std::string visible(const std::string& text) {
  return replaceAll(replaceAll(text, "\r", "\\r"), "\n", "\\n\n");
}

/// Copies `from` into `to`, following links, so the run sees ordinary files and folders.
void copyTree(const fs::path& from, const fs::path& to) {
  if (!fs::exists(from))
    return;
  for (auto it =
           fs::recursive_directory_iterator(from, fs::directory_options::follow_directory_symlink);
       it != fs::recursive_directory_iterator(); ++it) {
    const fs::path target = to / it->path().lexically_relative(from);
    if (fs::is_directory(it->path())) {
      fs::create_directories(target);
    } else {
      fs::copy_file(it->path(), target);
    }
  }
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kTestData / "cases"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

/// Entry `name` of case `folder`: on Windows the case's Windows variant of it, when it has one.
fs::path caseEntry(const fs::path& folder, const std::string& name) {
  const fs::path variant = folder / "windows" / name;
  return platform::testing::windowsHost() && fs::exists(variant) ? variant : folder / name;
}

class FixtureCase : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureCase, MatchesOutputExitCodeAndFiles) {
  const fs::path folder = kTestData / "cases" / GetParam();
  platform::testing::TemporaryDirectory scratch;
  const std::string dir = scratch.path().string();
  copyTree(caseEntry(folder, "input"), scratch.path());

  std::vector<std::string> args;
  for (const std::string& arg : lines(readFile(caseEntry(folder, "args"))))
    args.push_back(replaceAll(arg, "@DIR@", dir));
  const std::string exitCode =
      fs::exists(caseEntry(folder, "exit_code")) ? readFile(caseEntry(folder, "exit_code")) : "0";

  const platform::testing::ProcessResult run =
      runProcess(ORMIVA_BINARY, args, lines(readFile(caseEntry(folder, "env"))),
                 readFile(caseEntry(folder, "stdin")), scratch.path());

  EXPECT_EQ(run.exitCode, std::stoi(exitCode));
  EXPECT_EQ(visible(run.out),
            visible(replaceAll(readFile(caseEntry(folder, "stdout")), "@DIR@", dir)));
  EXPECT_EQ(visible(run.err),
            visible(replaceAll(readFile(caseEntry(folder, "stderr")), "@DIR@", dir)));
  const fs::path expectedFolder = caseEntry(folder, "expected");
  const Tree expected =
      readTree(fs::exists(expectedFolder) ? expectedFolder : caseEntry(folder, "input"));
  const Tree actual = readTree(scratch.path());
  for (const auto& [name, content] : expected) {
    auto found = actual.find(name);
    if (found == actual.end()) {
      ADD_FAILURE() << name << " is missing";
    } else {
      EXPECT_EQ(visible(found->second), visible(content)) << "in " << name;
    }
  }
  for (const auto& entry : actual) {
    EXPECT_TRUE(expected.count(entry.first)) << entry.first << " should not be there";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FixtureCase, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) { return info.param; });

TEST(CommandLine, RefusalsShowTheReasonAndTheHelpScreens) {
  // The help screens are the same whatever the reason; /S does not shorten them.
  const std::string screens = readFile(kTestData / "help_screens.txt");
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case cases[] = {
      {{}, "Not enough parameters"},
      {{"-c"}, "Not enough parameters"},
      {{"/s", "WIN.INI"}, "Not enough parameters"},
      {{"/S", "/?"}, "Help requested"},
      {{"-H"}, "Help requested"},
      {{"/verbose", "WIN.INI", "A.CMD"}, "Invalid parameter found /verbose"},
      {{"WIN.INI", "A.CMD", "-"}, "Invalid parameter found -"},
      {{"WIN.INI", "A.CMD", "B.CMD"}, "Too much parameters B.CMD"},
      {{"/C", "LOGIN.ICM", "A.CMD"}, "The /C command needs only one file-argument"},
      {{"WIN.INI", "A.CMD", "/c"}, "/C command needs only one file-parameter"},
      {{"--Strict", "/xyz", "WIN.INI", "A.CMD"}, "Invalid parameter found /xyz"},
  };
  for (const Case& c : cases) {
    platform::testing::TemporaryDirectory scratch;
    platform::testing::writeFile(scratch.path() / "WIN.INI", "[a]\r\nx=1\r\n");
    platform::testing::writeFile(scratch.path() / "A.CMD", "+[a]x=2\r\n");
    const Tree before = readTree(scratch.path());
    const platform::testing::ProcessResult run =
        runProcess(ORMIVA_BINARY, c.args, {}, "", scratch.path());
    EXPECT_EQ(run.exitCode, 2) << c.reason;
    EXPECT_EQ(run.out, c.reason + "\n\n" + screens) << c.reason;
    EXPECT_EQ(readTree(scratch.path()), before) << c.reason;
  }
}

TEST(DosNames, SeveralMatchesAreAmbiguousUnlessOneIsSpelledExactly) {
  if (platform::testing::windowsHost())
    GTEST_SKIP()
        << "one spelling of a name only: the Windows file system ignores letter case itself";
  // Two folders that differ only in letter case can't be checked in as fixture files: some hosts
  // would fold them into one.
  struct Case {
    const char* iniName;
    std::string out;
    int exitCode;
    const char* edited;  ///< the INI file rewritten, or null
  };
  const Case cases[] = {
      {"C:\\WINDOWS\\WIN.INI",
       kBanner + "**** ERROR **** Ambiguous file name <C:\\WINDOWS\\WIN.INI>\n", 1, nullptr},
      {"C:\\windows\\WIN.INI", kBanner, 0, "c/windows/win.ini"},
  };
  for (const Case& c : cases) {
    platform::testing::TemporaryDirectory scratch;
    fs::create_directories(scratch / "c/windows");
    fs::create_directories(scratch / "c/Windows");
    platform::testing::writeFile(scratch / "c/windows/win.ini", "[a]\r\nx=1\r\n");
    platform::testing::writeFile(scratch / "c/Windows/win.ini", "[a]\r\nx=1\r\n");
    platform::testing::writeFile(scratch / "A.CMD", "+[a]x=2\r\n");
    Tree expected = readTree(scratch.path());
    if (c.edited) {
      expected[c.edited] = "[a]\r\nx=2\r\n";
      expected[backupName(c.edited)] = "[a]\r\nx=1\r\n";
    }
    const platform::testing::ProcessResult run =
        runProcess(ORMIVA_BINARY, {c.iniName, "A.CMD"}, {"DOS_DRIVES=C=c"}, "", scratch.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << c.iniName;
    EXPECT_EQ(run.out, c.out) << c.iniName;
    EXPECT_EQ(readTree(scratch.path()), expected) << c.iniName;
  }
}

TEST(CommandLine, LongHelpAndVersionPrintWithoutPausesAndEndWithZero) {
  std::string screens = readFile(kTestData / "help_screens.txt");
  // Without its pauses the help is the same screens, an empty line after screens 2 and 3.
  for (const char* screenEnd : {"Section/key\n", "CMD-File.\n"})
    screens = replaceAll(screens, std::string(screenEnd) + "---Press ENTER---",
                         screenEnd + std::string("\n"));
  screens = replaceAll(screens, "---Press ENTER---", "");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"/s", "--HELP", "WIN.INI", "/x"}}) {
    platform::testing::TemporaryDirectory scratch;
    const platform::testing::ProcessResult run =
        runProcess(ORMIVA_BINARY, args, {}, "", scratch.path());
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.out.starts_with(screens)) << run.out;
    for (const char* option :
         {"--help", "--version", "--strict", "--no-strict", "--get <ini-file> [section]key\n",
          "--get <ini-file> [section]\n", "--get <ini-file> --sections\n", "--dry-run", "--diff",
          "--skip-unchanged", "--no-pause", "--keep-going", "--json"}) {
      // Appended, not "\n" + option: MinGW g++ 12 at -O3 warns, wrongly, on the sum.
      EXPECT_NE(run.out.find(std::string("\n").append(option)), std::string::npos) << option;
    }
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"/S", "--VERSION", "WIN.INI", "A.CMD"}}) {
    platform::testing::TemporaryDirectory scratch;
    const platform::testing::ProcessResult run =
        runProcess(ORMIVA_BINARY, args, {}, "", scratch.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, kBanner);
  }
}

TEST(Get, AFileThatCannotBeReadIsExitCode2WithTheReasonOnStandardErrorOnly) {
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "permission bits: a Windows file without them is still readable";
  // As root the run is made as another user, who may enter the folder but not read the file.
  const int user = platform::testing::runningAsRoot() ? 65534 : -1;
  platform::testing::TemporaryDirectory scratch;
  platform::testing::writeFile(scratch / "SYSTEM.INI", "[boot]\r\nshell=progman.exe\r\n");
  if (user >= 0) {
    ASSERT_TRUE(platform::testing::giveTo(scratch.path(), {65534, 65534}));
  }
  fs::permissions(scratch / "SYSTEM.INI", fs::perms::none);
  for (const char* silent : {"", "/s"}) {
    std::vector<std::string> args{"--get", "SYSTEM.INI", "[boot]shell"};
    if (*silent)
      args.insert(args.begin(), silent);
    const platform::testing::ProcessResult run =
        runProcess(ORMIVA_BINARY, args, {}, "", scratch.path(), {}, user);
    EXPECT_EQ(run.exitCode, 2) << silent;
    EXPECT_EQ(run.out, "") << silent;
    EXPECT_EQ(run.err, *silent ? "" : "ormiva: can't open SYSTEM.INI: Permission denied\n");
  }
  fs::permissions(scratch / "SYSTEM.INI", fs::perms::owner_all);
}

TEST(SkipUnchanged, AnUnchangedFileNeedsNoWriteInItsFolder) {
  // A folder the user may not write (POSIX only: permission bits) and one that keeps its time.
  const bool posix = !platform::testing::windowsHost();
  const int user = posix && platform::testing::runningAsRoot() ? 65534 : -1;
  platform::testing::TemporaryDirectory scratch;
  const std::string ini = "[boot]\r\nshell=progman.exe\r\n";
  fs::create_directory(scratch / "ro");
  writeFile(scratch / "ro/SYSTEM.INI", ini);
  writeFile(scratch / "ro/SYSTEM.bak", "old\r\n");
  writeFile(scratch / "SAME.CMD", "+[boot]shell=progman.exe\r\n");
  if (user >= 0) {
    for (const char* name : {"", "ro", "ro/SYSTEM.INI", "ro/SYSTEM.bak", "SAME.CMD"})
      ASSERT_TRUE(platform::testing::giveTo(scratch / name, {65534, 65534}));
  }
  if (posix) {
    fs::permissions(scratch / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  }
  const fs::file_time_type folderTime = fs::last_write_time(scratch / "ro");
  const Tree before = readTree(scratch.path());
  const platform::testing::ProcessResult run =
      runProcess(ORMIVA_BINARY, {"/v", "--skip-unchanged", "ro/SYSTEM.INI", "SAME.CMD"}, {}, "",
                 scratch.path(), {}, user);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kBanner +
                         "Replacing <shell=progman.exe> with <progman.exe>\n"
                         "No change to <ro/SYSTEM.INI>\n");
  EXPECT_EQ(readTree(scratch.path()), before);
  EXPECT_EQ(fs::last_write_time(scratch / "ro"), folderTime);
  fs::permissions(scratch / "ro", fs::perms::owner_all);
}

TEST(Pause, AWhileReadLoopOverAPipeHandlesEveryHost) {
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "a /bin/sh loop (WindowsHost checks the pause on a pipe)";
  // The first host fails; its pause must leave the rest of the list to the loop.
  platform::testing::TemporaryDirectory scratch;
  platform::testing::writeFile(scratch.path() / "hosts.txt", "h1\nh2\nh3\n");
  platform::testing::writeFile(scratch.path() / "ADD.CMD", "+[boot]shell=progman.exe\r\n");
  for (const char* host : {"h2", "h3"}) {
    fs::create_directory(scratch.path() / host);
    platform::testing::writeFile(scratch.path() / host / "SYSTEM.INI",
                                 "[boot]\r\nshell=command.com\r\n");
  }
  const std::string loop =
      "cat hosts.txt | while read h; do \"$ORMIVA\" $h/SYSTEM.INI ADD.CMD; echo \"exit $?\"; done";
  const platform::testing::ProcessResult run = runProcess(
      "/bin/sh", {"-c", loop}, {std::string("ORMIVA=") + ORMIVA_BINARY, "PATH=/usr/bin:/bin"}, "",
      scratch.path());
  EXPECT_EQ(run.out, kBanner + "**** ERROR **** Can't find <h1/SYSTEM.INI>\nexit 1\n" + kBanner +
                         "exit 0\n" + kBanner + "exit 0\n");
  for (const char* host : {"h2", "h3"}) {
    EXPECT_EQ(readFile(scratch.path() / host / "SYSTEM.INI"), "[boot]\r\nshell=progman.exe\r\n")
        << host;
  }
}

TEST(StandardOutput, AFailedWriteIsSaidOnStandardErrorAndNoFileChangesAfterIt) {
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full (on Windows no device that is always full)";
  const std::string said =
      "Runtime error 101: can't write <standard output>: No space left on device\n";
  struct Case {
    std::vector<std::string> args;
    int code;
    bool edited;
  };
  for (const auto& [args, code, edited] : {
           // The messages held until the backups turn can't be shown: the pair stops first.
           Case{{"WIN.INI", "A.CMD"}, 101, false},
           {{"--skip-unchanged", "/v", "WIN.INI", "A.CMD"}, 101, false},
           {{"/v", "/n", "NEW.INI", "A.CMD"}, 101, false},
           // A refusal keeps its own exit code; the line says why it was not seen.
           {{"--strict", "WIN.INI", "UNSET.CMD"}, 1, false},
           // The result is printed last, when the file is done.
           {{"--json", "WIN.INI", "A.CMD"}, 101, true},
           // Silent, nothing is printed, so nothing is lost.
           {{"/s", "WIN.INI", "A.CMD"}, 0, true},
       }) {
    platform::testing::TemporaryDirectory scratch;
    platform::testing::writeFile(scratch.path() / "WIN.INI", "[a]\r\nx=1\r\n");
    platform::testing::writeFile(scratch.path() / "A.CMD", "+[a]x=2\r\n");
    platform::testing::writeFile(scratch.path() / "UNSET.CMD", "+[a]x=%NOT_SET_ANYWHERE%\r\n");
    const platform::testing::ProcessResult run =
        runProcess(ORMIVA_BINARY, args, {}, "", scratch.path(), "/dev/full");
    const std::string label = ::testing::PrintToString(args);
    EXPECT_EQ(run.exitCode, code) << label;
    EXPECT_EQ(run.err, code == 0 ? "" : said) << label;
    EXPECT_EQ(readFile(scratch.path() / "WIN.INI"), edited ? "[a]\r\nx=2\r\n" : "[a]\r\nx=1\r\n")
        << label;
    EXPECT_EQ(fs::exists(scratch.path() / "WIN.bak"), edited) << label;
    EXPECT_FALSE(fs::exists(scratch.path() / "NEW.INI")) << label;
    EXPECT_FALSE(fs::exists(scratch.path() / "WIN.INI.ormiva-new")) << label;
  }
}

}  // namespace
}  // namespace ormiva
