#include "front_end/program.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "platform/testing/faulty_file_system.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

/// A NetWare check that reports itself, or ends the run as a broken requester set-up would.
class CheckingMembership : public testing::FakeMembership {
 public:
  void checkNetwareAvailable(Console& console) override {
    console.printLine("netware checked");
    if (endRun)
      platform::endProgram(1);
  }
  bool endRun = false;
};

/// Memory files that run out of memory when the CMD file is opened.
class ExhaustedFileSystem : public platform::testing::MemoryFileSystem {
 public:
  std::unique_ptr<platform::ReadableFile> openRead(const std::string&) override {
    throw std::bad_alloc();
  }
};

TEST(RunOrmiva, NetwareCheckComesBeforeTheCommandLine) {
  for (bool endRun : {false, true}) {
    testing::FakePlatform platform;
    CheckingMembership membership;
    membership.endRun = endRun;
    Runtime runtime{platform.console, platform.environment,    platform.files,
                    membership,       platform.shellVariables, {}};
    // The empty argument list fails to parse and gives 2, so a result of 1 shows that the check
    // ended the run first.
    EXPECT_EQ(runOrmiva(runtime, {}), endRun ? 1 : 2);
    const std::string& output = platform.console.output;
    if (endRun) {
      EXPECT_EQ(output, "netware checked\n");
    } else {
      // Searching backwards from position 0 can match only at the start, so this tests a prefix
      // and leaves the text after it free.
      EXPECT_EQ(output.rfind("netware checked\nNot enough parameters\n\n", 0), 0u) << output;
    }
  }
}

TEST(RunOrmiva, WithGetABrokenNetwareSetUpIsSaidOnStandardErrorWithExitCode2) {
  testing::FakePlatform platform;
  CheckingMembership membership;
  membership.endRun = true;
  Runtime runtime{platform.console, platform.environment,    platform.files,
                  membership,       platform.shellVariables, {}};
  EXPECT_EQ(runOrmiva(runtime, {"--get", "WIN.INI", "[a]b"}), 2);
  EXPECT_EQ(platform.console.output, "");
  EXPECT_EQ(platform.console.errors, "netware checked\n");
}

TEST(RunOrmiva, OutOfMemoryIsRuntimeError203) {
  testing::FakePlatform platform;
  ExhaustedFileSystem files;
  Runtime runtime = platform.runtimeOver(files);
  // The run is silent, so no banner precedes the message in the expected output.
  EXPECT_EQ(runOrmiva(runtime, {"/s", "WIN.INI", "A.CMD"}), 203);
  EXPECT_EQ(platform.console.output, "Runtime error 203: out of memory\n");
}

TEST(RunOrmiva, GetSaysOutOfMemoryOnStandardErrorWithExitCode2) {
  testing::FakePlatform platform;
  ExhaustedFileSystem files;
  Runtime runtime = platform.runtimeOver(files);
  EXPECT_EQ(runOrmiva(runtime, {"/s", "--get", "WIN.INI", "[a]b"}), 2);
  EXPECT_EQ(platform.console.output, "");
  EXPECT_EQ(platform.console.errors, "Runtime error 203: out of memory\n");
}

TEST(RunOrmiva, ADryRunPrintsWhatTheRunPrintsAndTouchesNoFile) {
  const std::map<std::string, std::string> files{
      {"LOGIN.ICM", "ONE.INI A.CMD\r\nNEW.INI A.CMD\r\nONE.INI A.CMD\r\nMISSING.INI A.CMD\r\n"},
      {"ONE.INI", "[a]\r\nx=1\r\n"},
      {"./ONE.bak", "[old]\r\n"},
      {"A.CMD", "+[a]x=2\r\nS[a]x=X\r\n"}};
  const std::vector<std::string> args{"--diff", "/v", "/c", "LOGIN.ICM"};
  testing::FakePlatform real;
  real.files.files = files;
  const int code = runOrmiva(real.runtime, args);
  ASSERT_EQ(code, 1);  // MISSING.INI is not there and /N is not given
  ASSERT_EQ(real.shellVariables.variables.count("X"), 1u);

  testing::FakePlatform platform;
  platform.files.files = files;
  platform::testing::FaultyFileSystem logged(platform.files);
  logged.shouldFail = [](const platform::testing::FileOperation&) { return false; };
  Runtime runtime = platform.runtimeOver(logged);
  std::vector<std::string> dryRunArgs{"--dry-run"};
  dryRunArgs.insert(dryRunArgs.end(), args.begin(), args.end());
  EXPECT_EQ(runOrmiva(runtime, dryRunArgs), code);
  // The second pair sees what the first one wrote: its diff and messages are the real run's.
  EXPECT_EQ(platform.console.output, real.console.output);
  EXPECT_EQ(platform.files.files, files);
  EXPECT_TRUE(platform.shellVariables.variables.empty());
  for (const platform::testing::FileOperation& op : logged.log) {
    EXPECT_TRUE(op.kind == platform::testing::FileOperation::OpenRead ||
                op.kind == platform::testing::FileOperation::Read ||
                op.kind == platform::testing::FileOperation::Close ||
                op.kind == platform::testing::FileOperation::CanOpenReadWrite ||
                op.kind == platform::testing::FileOperation::Exists ||
                op.kind == platform::testing::FileOperation::ListFolder ||
                op.kind == platform::testing::FileOperation::FinalTarget)
        << op.kind << " on " << op.name;
  }
}

TEST(RunOrmiva, NoPauseKeepsEveryMessageAndNeverWaits) {
  struct Case {
    std::vector<std::string> args;
    int code;
    int pauses;  // without --no-pause, at a terminal
  };
  const Case cases[] = {
      {{"MISSING.INI", "A.CMD"}, 1, 1},
      {{"--strict", "W.INI", "BAD.CMD"}, 1, 1},
      {{"/c", "L.ICM", "--keep-going"}, 1, 2},
      // Known before the command line is read: the help screens after a mistake don't wait.
      {{"/x", "W.INI", "A.CMD"}, 2, 4},
  };
  for (const Case& c : cases) {
    std::string output;
    for (bool noPause : {false, true}) {
      testing::FakePlatform platform;
      platform.files.files = {{"W.INI", "[s]\r\n"},
                              {"A.CMD", "+[s]k=v\r\n"},
                              {"BAD.CMD", "s[s]k=v\r\n+s]k=v\r\n"},
                              {"L.ICM", "GONE.INI A.CMD\r\nW.INI GONE.CMD\r\n"}};
      std::vector<std::string> args = c.args;
      if (noPause)
        args.push_back("--No-Pause");
      const std::string label = ::testing::PrintToString(args);
      EXPECT_EQ(runOrmiva(platform.runtime, args), c.code) << label;
      EXPECT_EQ(platform.console.pauses, noPause ? 0 : c.pauses) << label;
      if (noPause) {
        EXPECT_EQ(platform.console.output, output) << label;
      } else {
        output = platform.console.output;
      }
    }
  }
}

TEST(RunOrmiva, KeepGoingRunsEveryPairAndEndsWithTheFirstFailure) {
  const std::string wideIni = "[boot]\r\nx=" + std::string(6000, 'x') + "\r\n";
  const std::map<std::string, std::string> files{
      {"LOGIN.ICM", "ONE.INI GONE.CMD\r\nTWO.INI WIDE.CMD\r\nTHREE.INI A.CMD\r\n"},
      {"TWO.INI", wideIni},
      {"THREE.INI", "[boot]\r\n"},
      {"A.CMD", "+[boot]shell=progman.exe\r\n"},
      {"WIDE.CMD", "+[boot]shell=progman.exe\r\nr[boot]x=" + std::string(200, 'y') + "\r\n"}};
  const std::string banner = "Ormiva V1.27 1994.11.16 - modifies INI-Files with CMD-Files\n";
  const std::string cantOpen = "**** ERROR **** Can't open CMDFile <GONE.CMD>\n";
  for (bool keepGoing : {false, true}) {
    testing::FakePlatform platform;
    platform.files.files = files;
    std::vector<std::string> args{"/c", "LOGIN.ICM"};
    if (keepGoing)
      args.insert(args.begin(), "--keep-going");
    EXPECT_EQ(runOrmiva(platform.runtime, args), 1) << keepGoing;
    std::map<std::string, std::string> expected = files;
    if (keepGoing) {
      EXPECT_EQ(platform.console.output,
                banner + cantOpen +
                    "Runtime error 201: a replacement makes a line of <TWO.INI> longer than "
                    "1 MiB\n");
      // The failing pair was rolled back before the next one ran.
      expected["THREE.INI"] = "[boot]\r\nshell=progman.exe\r\n";
      expected["./THREE.bak"] = "[boot]\r\n";
    } else {
      EXPECT_EQ(platform.console.output, banner + cantOpen);
    }
    EXPECT_EQ(platform.files.files, expected) << keepGoing;
  }
}

// Whatever a run holds back and prints later (the --strict check's refusals, the messages of a
// rewrite held until the backups turn, --skip-unchanged's, the --json result), a standard output
// that fails at its first, a middle or its last write is said once on standard error with the
// reason, the exit code is a failure's, and no file changes after the failed write.
TEST(RunOrmiva, AFailingStandardOutputIsSaidAndNoFileChangesAfterIt) {
  const std::map<std::string, std::string> files{
      {"A.INI", "[a]\r\nx=1\r\n"},
      {"B.INI", "[b]\r\n"},
      {"A.CMD", "+[a]x=2\r\n+[a]y=3\r\n+[c]z=4\r\n"},
      {"SAME.CMD", "+[a]x=1\r\n"},
      {"BAD.CMD", "+[a]x=%UNSET_ONE%\r\n+[a]y=%UNSET_TWO%\r\n+[a]z=%UNSET_THREE%\r\n"},
      {"GOOD.ICM", "A.INI A.CMD\r\nB.INI A.CMD\r\n"},
      {"STRICT.ICM", "A.INI BAD.CMD\r\nB.INI A.CMD\r\n%UNSET_ICM% A.CMD\r\n"}};
  const std::string said =
      "Runtime error 101: can't write <standard output>: " + platform::reasonText(EIO) + "\n";
  const auto withoutLeftovers = [](std::map<std::string, std::string> tree) {
    std::erase_if(tree, [](const auto& entry) {
      return entry.first.find(".ormiva-new") != std::string::npos;
    });
    return tree;
  };
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  for (const auto& [args, code] : {
           Case{{"--strict", "/v", "A.INI", "BAD.CMD"}, 1},
           {{"--strict", "/v", "/c", "STRICT.ICM"}, 1},
           {{"/v", "A.INI", "A.CMD"}, 101},
           {{"/v", "/c", "GOOD.ICM"}, 101},
           {{"--skip-unchanged", "/v", "A.INI", "A.CMD"}, 101},
           {{"--skip-unchanged", "/v", "A.INI", "SAME.CMD"}, 101},
           {{"--json", "/v", "/c", "GOOD.ICM"}, 101},
           {{"--no-pause", "/v", "/c", "GOOD.ICM"}, 101},
           {{"--dry-run", "/v", "/c", "GOOD.ICM"}, 101},
           {{"/v", "/n", "NEW.INI", "A.CMD"}, 101},
           {{"/v", "A.INI", "GONE.CMD"}, 1},
           {{"--get", "A.INI", "[a]x"}, 101},
       }) {
    const std::string label = ::testing::PrintToString(args);
    testing::FakePlatform good;
    good.files.files = files;
    runOrmiva(good.runtime, args);
    const int writes = good.console.writes;
    ASSERT_GT(writes, 0) << label;
    for (int failing : {1, (writes + 1) / 2, writes}) {
      testing::FakePlatform platform;
      platform.files.files = files;
      platform.console.failingFrom = failing;
      std::map<std::string, std::string> atFailure;
      platform.console.onFailedWrite = [&] { atFailure = withoutLeftovers(platform.files.files); };
      EXPECT_EQ(runOrmiva(platform.runtime, args), code) << label << " " << failing;
      EXPECT_EQ(platform.console.errors, said) << label << " " << failing;
      EXPECT_EQ(platform.files.files, atFailure) << label << " " << failing;
    }
  }
}

}  // namespace
}  // namespace ormiva
