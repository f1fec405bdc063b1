/*
 * Runs /bin/sh through both forms of runProcess and checks the environment, streams, folder and
 * exit code the child gets.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/testing/host_files.h"

namespace platform::testing {
namespace {

TEST(RunProcess, GivesTheChildOnlyItsEnvironmentOrThatOnTopOfThisOne) {
  const TemporaryDirectory dir;
  ::setenv("PLATFORM_TEST_OWN", "own", 1);
  // One line shows both variables and the input, so a variable that leaks or goes missing changes
  // the text.
  const std::string script = "echo \"$PLATFORM_TEST_OWN/$GIVEN/$(cat)\"; pwd; echo err >&2; exit 3";
  ProcessResult alone = runProcess("/bin/sh", {"-c", script}, {"GIVEN=given"}, "in", dir.path());
  EXPECT_EQ(alone.exitCode, 3);
  EXPECT_EQ(alone.out, "/given/in\n" + dir.path().string() + "\n");
  EXPECT_EQ(alone.err, "err\n");

  ProcessSetup onTop;
  // The second name is also set in this process, so the result shows that the given value wins.
  onTop.environment = {"GIVEN=given", "PLATFORM_TEST_OWN=replaced"};
  onTop.inheritEnvironment = true;
  const ProcessResult inherited = runProcess("/bin/sh", {"-c", script}, dir.path(), onTop);
  EXPECT_EQ(inherited.out, "replaced/given/\n" + dir.path().string() + "\n");
  EXPECT_GE(inherited.seconds, 0.0);
  ::unsetenv("PLATFORM_TEST_OWN");
}

TEST(RunProcess, SendsStandardOutputToAFileAndCapsTheMemory) {
  const TemporaryDirectory dir;
  ProcessSetup full;
  full.outputFile = "/dev/full";
  const ProcessResult onFull =
      runProcess("/bin/sh", {"-c", "echo x || echo failed >&2"}, dir.path(), full);
  EXPECT_EQ(onFull.out, "");
  // Writing to /dev/full fails, so the second echo runs. The shell may print its own message
  // first, hence only the end is compared.
  EXPECT_TRUE(onFull.err.ends_with("failed\n")) << onFull.err;

  ProcessSetup capped;
  capped.addressSpaceLimit = std::size_t{1} << 20;  // too little to start a shell at all
  EXPECT_NE(runProcess("/bin/sh", {"-c", "exit 0"}, dir.path(), capped).exitCode, 0);
}

}  // namespace
}  // namespace platform::testing
