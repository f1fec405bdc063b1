/*
 * Runs the host's command interpreter through runProcess and checks, from what the child echoes,
 * whether it sees the given variables alone or on top of this process's own.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/host_files.h"

namespace platform::testing {
namespace {

/// The command interpreter of this host, as COMSPEC names it.
std::string commandInterpreter() {
  wchar_t name[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"COMSPEC", name, MAX_PATH);
  // A result of MAX_PATH or more means the value did not fit; like 0, it gives an empty path.
  return std::filesystem::path(std::wstring(name, length < MAX_PATH ? length : 0)).string();
}

TEST(RunProcess, GivesTheChildOnlyItsEnvironmentOrThatOnTopOfThisOne) {
  const TemporaryDirectory dir;
  ::SetEnvironmentVariableW(L"PLATFORM_TEST_OWN", L"own");
  const std::vector<std::string> args = {"/c", "echo %PLATFORM_TEST_OWN%/%GIVEN%& exit 3"};
  const ProcessResult alone =
      runProcess(commandInterpreter(), args, {"GIVEN=given"}, "", dir.path());
  EXPECT_EQ(alone.exitCode, 3);
  // The interpreter leaves the %NAME% of an unset variable as typed, which shows that
  // PLATFORM_TEST_OWN did not reach the child.
  EXPECT_EQ(alone.out, "%PLATFORM_TEST_OWN%/given\n");

  ProcessSetup onTop;
  // Windows ignores case in variable names, so the lower-case spelling must replace the inherited
  // value.
  onTop.environment = {"GIVEN=given", "platform_test_own=replaced"};
  onTop.inheritEnvironment = true;
  const ProcessResult inherited = runProcess(commandInterpreter(), args, dir.path(), onTop);
  EXPECT_EQ(inherited.out, "replaced/given\n");
  ::SetEnvironmentVariableW(L"PLATFORM_TEST_OWN", nullptr);
}

}  // namespace
}  // namespace platform::testing
