#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/host_files.h"

namespace platform::testing {
namespace {

/// The command interpreter of this host.
std::string commandInterpreter() {
  wchar_t folder[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  return (std::filesystem::path(std::wstring(folder, length)) / "cmd.exe").string();
}

TEST(RunProcess, GivesTheChildOnlyItsEnvironmentOrThatOnTopOfThisOne) {
  const TemporaryDirectory dir;
  ::SetEnvironmentVariableW(L"PLATFORM_TEST_OWN", L"own");
  const std::vector<std::string> args = {"/c", "echo %PLATFORM_TEST_OWN%/%GIVEN%& exit 3"};
  const ProcessResult alone =
      runProcess(commandInterpreter(), args, {"GIVEN=given"}, "", dir.path());
  EXPECT_EQ(alone.exitCode, 3);
  EXPECT_EQ(alone.out, "%PLATFORM_TEST_OWN%/given\n");

  ProcessSetup onTop;
  onTop.environment = {"GIVEN=given", "platform_test_own=replaced"};
  onTop.inheritEnvironment = true;
  const ProcessResult inherited = runProcess(commandInterpreter(), args, dir.path(), onTop);
  EXPECT_EQ(inherited.out, "replaced/given\n");
  ::SetEnvironmentVariableW(L"PLATFORM_TEST_OWN", nullptr);
}

}  // namespace
}  // namespace platform::testing
