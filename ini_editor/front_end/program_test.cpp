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
    EXPECT_EQ(runOrmiva(runtime, {}), endRun ? 1 : 2);
    const std::string& output = platform.console.output;
    if (endRun) {
      EXPECT_EQ(output, "netware checked\n");
    } else {
      EXPECT_EQ(output.rfind("netware checked\nNot enough parameters\n\n", 0), 0u) << output;
    }
  }
}

TEST(RunOrmiva, OutOfMemoryIsRuntimeError203) {
  testing::FakePlatform platform;
  ExhaustedFileSystem files;
  Runtime runtime = platform.runtimeOver(files);
  EXPECT_EQ(runOrmiva(runtime, {"/s", "WIN.INI", "A.CMD"}), 203);
  EXPECT_EQ(platform.console.output, "Runtime error 203: out of memory\n");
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

}  // namespace
}  // namespace ormiva
