// Runs the real ormiva on an INI file with S lines and checks the environment file it leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "front_end/help.h"
#include "platform/host_files.h"
#include "platform/testing/host_files.h"

namespace ormiva {
namespace {

namespace fs = std::filesystem;

const std::string kNotSet = "Environment NOT set !!!\n";

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text)
    result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

/// A temporary directory holding NET.INI and S.CMD, in which ormiva runs.
class ShellEnvRun : public ::testing::Test {
 protected:
  /// Runs `ormiva [options] NET.INI S.CMD` with ORMIVA_SHELL_ENV naming `envFile` in the
  /// directory (unset when null), the given block size (unset when empty) and no wait for a lock;
  /// gives the exit code, fills `stdout_` with standard output and standard error.
  int run(const char* envFile, const std::string& size = "",
          const std::vector<std::string>& options = {}) {
    std::vector<std::string> environment{"ORMIVA_LOCK_WAIT=0"};
    if (envFile)
      environment.push_back("ORMIVA_SHELL_ENV=" + (dir_ / envFile).string());
    if (!size.empty())
      environment.push_back("ORMIVA_SHELL_ENV_SIZE=" + size);
    std::vector<std::string> args = options;
    args.insert(args.end(), {"NET.INI", "S.CMD"});
    platform::testing::ProcessResult result =
        platform::testing::runProcess(ORMIVA_BINARY, args, environment, "", dir_.path());
    stdout_ = result.out + result.err;
    return result.exitCode;
  }

  platform::testing::TemporaryDirectory dir_;
  std::string stdout_;
};

TEST_F(ShellEnvRun, SetLinesChangeTheEnvironmentFile) {
  struct Case {
    const char* what;
    std::string ini;
    std::string cmd;
    std::optional<std::string> envBefore;  // none: no file
    std::optional<std::string> envAfter;
  };
  const Case cases[] = {
      {"sets", "[Net]\r\nUser=joe\r\n", "S[Net]User=USR\r\n", std::nullopt, "USR=joe\n"},
      {"replaces, keeping the others", "[Net]\r\nUser=joe\r\n", "S[Net]User=usr\r\n",
       "PATH=/bin\nUSR=old\nTERM=vt100\n", "PATH=/bin\nTERM=vt100\nUSR=joe\n"},
      {"an empty value removes", "[Net]\r\nUser=\r\n", "S[Net]User=USR\r\n", "USR=old\nX=1\n",
       "X=1\n"},
      {"a key on two lines leaves the last value", "[Net]\r\nUser=ann\r\nUser=joe\r\n",
       "S[Net]User=USR\r\n", std::nullopt, "USR=joe\n"},
      {"a key not in the file changes nothing", "[Net]\r\nOther=1\r\n", "S[Net]User=USR\r\n",
       "USR=old\n", "USR=old\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "env");
    fs::remove(dir_ / "NET.bak");
    platform::testing::writeFile(dir_ / "NET.INI", c.ini);
    platform::testing::writeFile(dir_ / "S.CMD", c.cmd);
    if (c.envBefore)
      platform::testing::writeFile(dir_ / "env", *c.envBefore);
    EXPECT_EQ(run("env"), 0);
    EXPECT_EQ(stdout_, bannerLine() + "\n");
    EXPECT_EQ(fs::exists(dir_ / "env") ? std::optional(platform::testing::readFile(dir_ / "env"))
                                       : std::nullopt,
              c.envAfter);
    EXPECT_EQ(platform::testing::readFile(dir_ / "NET.INI"), c.ini);
    EXPECT_EQ(platform::testing::readFile(dir_ / "NET.bak"), c.ini);
  }
}

TEST_F(ShellEnvRun, FailedSetPrintsTheMessageAndStillRewritesTheIni) {
  const std::string ini = "[Net]\r\nUser=joe\r\nUser=ann\r\n";
  platform::testing::writeFile(dir_ / "S.CMD", "S[Net]User=USR\r\n");

  // No interpreter environment: every matched line says so.
  platform::testing::writeFile(dir_ / "NET.INI", ini);
  EXPECT_EQ(run(nullptr), 0);
  EXPECT_EQ(stdout_, bannerLine() + "\n" + kNotSet + kNotSet);
  EXPECT_EQ(platform::testing::readFile(dir_ / "NET.INI"), ini);
  EXPECT_EQ(platform::testing::readFile(dir_ / "NET.bak"), ini);

  // A 16-byte block holds "A=1234567" but not "USR=joe" besides it: the file stays byte for byte.
  fs::remove(dir_ / "NET.bak");
  platform::testing::writeFile(dir_ / "NET.INI", ini);
  platform::testing::writeFile(dir_ / "env", "A=1234567\r\n");
  EXPECT_EQ(run("env", "16"), 0);
  EXPECT_EQ(stdout_, bannerLine() + "\n" + kNotSet + kNotSet);
  EXPECT_EQ(platform::testing::readFile(dir_ / "env"), "A=1234567\r\n");
  EXPECT_EQ(platform::testing::readFile(dir_ / "NET.bak"), ini);
}

TEST_F(ShellEnvRun, AScriptLoadsTheValuesItSet) {
  platform::testing::writeFile(dir_ / "NET.INI", "[Net]\r\nUser=joe smith\r\nHome=/home/joe\r\n");
  platform::testing::writeFile(dir_ / "S.CMD", "S[Net]User=USR\r\nS[Net]Home=user-home\r\n");
  platform::testing::ProcessResult result;
  if (platform::testing::windowsHost()) {
    // The same loop for cmd: every line is a "set", whatever its name.
    const std::string binary = fs::absolute(ORMIVA_BINARY).make_preferred().string();
    platform::testing::writeFile(
        dir_ / "script.cmd",
        "@echo off\r\n"
        "set ORMIVA_SHELL_ENV=%CD%\\shell.env\r\n"
        "\"" +
            binary +
            "\" /s NET.INI S.CMD\r\n"
            "for /f \"usebackq delims=\" %%L in (\"%ORMIVA_SHELL_ENV%\") do set \"%%L\"\r\n"
            "del \"%ORMIVA_SHELL_ENV%\"\r\n"
            "echo %USR%^|end\r\n");
    const char* root = std::getenv("SystemRoot");
    result = platform::testing::runProcess(
        "cmd.exe", {"/c", "script.cmd"}, {"SystemRoot=" + std::string(root ? root : "C:\\windows")},
        "", dir_.path());
  } else {
    // A line that is no shell name must not stop the script.
    platform::testing::writeFile(
        dir_ / "script.sh",
        "ormiva() { " + quoted(ORMIVA_BINARY) +
            " \"$@\"; }\n"
            "export ORMIVA_SHELL_ENV=\"$(mktemp)\"\n"
            "ormiva /s NET.INI S.CMD\n"
            "while IFS= read -r line || [ -n \"$line\" ]; do\n"
            "  case ${line%%=*} in ''|[0-9]*|*[!A-Za-z0-9_]*) ;; *) export \"$line\" ;; esac\n"
            "done < \"$ORMIVA_SHELL_ENV\"\n"
            "rm -f \"$ORMIVA_SHELL_ENV\"\n"
            "printf '%s|end\\n' \"$USR\"\n");
    const char* path = std::getenv("PATH");
    result = platform::testing::runProcess("/bin/sh", {"script.sh"},
                                           {"PATH=" + std::string(path ? path : "/usr/bin:/bin")},
                                           "", dir_.path());
  }
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out + result.err, "joe smith|end\n");
}

TEST_F(ShellEnvRun, AnEnvironmentFileAnotherRunHoldsIsNotSetAfterTheWait) {
  platform::testing::writeFile(dir_ / "NET.INI", "[Net]\r\nUser=joe\r\n");
  platform::testing::writeFile(dir_ / "S.CMD", "S[Net]User=USR\r\n");
  fs::create_directory(dir_ / "shell");
  platform::testing::writeFile(dir_ / "shell" / "env", "A=1\n");
  // This test holds the lock of the environment file's folder, as another run setting it would.
  const std::unique_ptr<platform::FileSystem> files = platform::makeHostFileSystem();
  std::unique_ptr<platform::FolderLock> lock = files->folderLock((dir_ / "shell" / "env").string());
  ASSERT_TRUE(lock && lock->tryTake());
  const auto setUser = [&] {
    return platform::testing::runProcess(
        ORMIVA_BINARY, {"NET.INI", "S.CMD"},
        {"ORMIVA_SHELL_ENV=" + (dir_ / "shell" / "env").string(), "ORMIVA_LOCK_WAIT=0"}, "",
        dir_.path());
  };
  const platform::testing::ProcessResult run = setUser();
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find(kNotSet), std::string::npos) << run.out;
  EXPECT_EQ(platform::testing::readFile(dir_ / "shell" / "env"), "A=1\n");
  // Let go, it is set.
  lock.reset();
  const platform::testing::ProcessResult again = setUser();
  EXPECT_EQ(again.exitCode, 0) << again.out;
  EXPECT_EQ(again.out.find(kNotSet), std::string::npos) << again.out;
  EXPECT_EQ(platform::testing::readFile(dir_ / "shell" / "env"), "A=1\nUSR=joe\n");
}

// The file lies beside the INI file, whose lock the pair holds: the S line takes it again from
// the run's lock set, however the run prints its messages.
TEST_F(ShellEnvRun, AFileBesideTheIniIsSetWhateverTheConsole) {
  for (const char* option : {"--no-pause", "--json", "/s"}) {
    platform::testing::writeFile(dir_ / "NET.INI", "[Net]\r\nUser=joe\r\n");
    platform::testing::writeFile(dir_ / "S.CMD", "S[Net]User=USR\r\n+[Net]X=1\r\n");
    fs::remove(dir_ / "env");
    EXPECT_EQ(run("env", "", {option}), 0) << option;
    EXPECT_EQ(platform::testing::readFile(dir_ / "env"), "USR=joe\n") << option;
    EXPECT_EQ(stdout_.find(kNotSet), std::string::npos) << option << ": " << stdout_;
  }
}

}  // namespace
}  // namespace ormiva
