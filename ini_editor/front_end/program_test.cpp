#include "front_end/program.h"

#include <gtest/gtest.h>

#include <new>

#include "base/program_exit.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

/// A NetWare check that reports itself, or ends the run as a broken requester set-up would.
class CheckingMembership : public testing::FakeMembership {
 public:
  void checkNetwareAvailable(Console& console) override {
    console.printLine("netware checked");
    if (endRun)
      endProgram(1);
  }
  bool endRun = false;
};

/// Memory files that run out of memory when the CMD file is opened.
class ExhaustedFileSystem : public testing::MemoryFileSystem {
 public:
  std::unique_ptr<ReadableFile> openRead(const std::string&) override { throw std::bad_alloc(); }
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
  Runtime runtime{platform.console,    platform.environment,    files,
                  platform.membership, platform.shellVariables, {}};
  EXPECT_EQ(runOrmiva(runtime, {"/s", "WIN.INI", "A.CMD"}), 203);
  EXPECT_EQ(platform.console.output, "Runtime error 203: out of memory\n");
}

}  // namespace
}  // namespace ormiva
