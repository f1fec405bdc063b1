// Runs the ormiva executable with --json where a fixture case can't show it: a file the user may
// not write, and standard input a run must leave alone.
#include <gtest/gtest.h>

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

const std::string kBanner = "Ormiva V1.27 1994.11.16 - modifies INI-Files with CMD-Files\n";

TEST(Json, AFileTheUserMayNotWriteIsAnErrorWithTheSystemsReason) {
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "permission bits: a Windows file without them is still writable";
  // As root the run is made as another user, who owns the folder but may not write the file.
  const int user = platform::testing::runningAsRoot() ? 65534 : -1;
  platform::testing::TemporaryDirectory scratch;
  const std::string ini = "[boot]\r\nshell=progman.exe\r\n";
  writeFile(scratch / "SYSTEM.INI", ini);
  writeFile(scratch / "ADD.CMD", "+[boot]shell=command.com\r\n");
  if (user >= 0) {
    for (const char* name : {"", "SYSTEM.INI", "ADD.CMD"})
      ASSERT_TRUE(platform::testing::giveTo(scratch / name, {65534, 65534}));
  }
  fs::permissions(scratch / "SYSTEM.INI", fs::perms::owner_read);
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string message = "**** ERROR **** Can't open <SYSTEM.INI>: Permission denied";
  const std::string created = "**** ERROR **** Can't create <SYSTEM.INI> to write outputfile";
  const Case cases[] = {
      {{"SYSTEM.INI", "ADD.CMD"}, kBanner + message + "\n"},
      // With /n the file counts as missing, as ever, but is not made anew over its content.
      {{"/n", "SYSTEM.INI", "ADD.CMD"}, kBanner + created + "\n"},
      {{"--json", "SYSTEM.INI", "ADD.CMD"},
       R"({"exit_code":1,"changed":false,"pairs":[],"messages":[{"text":")" + message +
           R"(","kind":"error"}],"error":{"text":")" + message +
           R"(","reason":"Permission denied"}})"
           "\n"},
      {{"--json", "/s", "--dry-run", "/n", "SYSTEM.INI", "ADD.CMD"},
       R"({"exit_code":1,"changed":false,"pairs":[],"messages":[],"error":{"text":")" + created +
           R"(","reason":"Permission denied"}})"
           "\n"},
  };
  for (const Case& c : cases) {
    const platform::testing::ProcessResult run =
        runProcess(ORMIVA_BINARY, c.args, {}, "", scratch.path(), {}, user);
    EXPECT_EQ(run.exitCode, 1) << c.args[0];
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readFile(scratch / "SYSTEM.INI"), ini);
    EXPECT_FALSE(fs::exists(scratch / "SYSTEM.bak"));
  }
  fs::permissions(scratch / "SYSTEM.INI", fs::perms::owner_all);
}

TEST(Json, NeverReadsStandardInputNorPauses) {
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "a /bin/sh pipe (the Windows console is checked by WindowsHost)";
  // The run fails, where a pause would come: the data behind it is left to the next reader.
  platform::testing::TemporaryDirectory scratch;
  writeFile(scratch / "ADD.CMD", "+[boot]shell=progman.exe\r\n");
  const std::string script =
      "printf 'h1\\nh2\\n' | { \"$ORMIVA\" --json NONE.INI ADD.CMD; echo \"exit $?\"; cat; }";
  const platform::testing::ProcessResult run = runProcess(
      "/bin/sh", {"-c", script}, {std::string("ORMIVA=") + ORMIVA_BINARY, "PATH=/usr/bin:/bin"}, "",
      scratch.path());
  const std::string message = "**** ERROR **** Can't find <NONE.INI>";
  EXPECT_EQ(run.out, R"({"exit_code":1,"changed":false,"pairs":[],"messages":[{"text":")" +
                         message + R"(","kind":"error"}],"error":{"text":")" + message +
                         R"(","reason":"No such file or directory"}})"
                         "\nexit 1\nh1\nh2\n");
}

}  // namespace
}  // namespace ormiva
