// Runs several ormiva processes at once on the same files, and runs after killed ones, on the real
// disk: the folder lock makes them take turns, so every edit is there at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/host_files.h"
#include "platform/testing/host_files.h"

namespace ormiva {
namespace {

namespace fs = std::filesystem;
using platform::testing::ProcessResult;
using platform::testing::readFile;
using platform::testing::runProcess;
using platform::testing::writeFile;

const char kBusy[] = "is being changed by another run";

/// `prefix`, the number `n` and `suffix`: "K3.CMD".
std::string numbered(std::string_view prefix, int n, std::string_view suffix = "") {
  std::string name(prefix);
  name += std::to_string(n);
  name += suffix;
  return name;
}

/// Runs `count` ormiva processes at once in `dir`, the i-th with the arguments `argsOf(i)`.
template <typename ArgsOf>
std::vector<ProcessResult> runAtOnce(const fs::path& dir, int count, ArgsOf argsOf,
                                     const std::vector<std::string>& environment = {}) {
  std::vector<ProcessResult> results(static_cast<std::size_t>(count));
  std::vector<std::thread> runs;
  for (int i = 0; i < count; ++i) {
    runs.emplace_back([&, i] {
      results[static_cast<std::size_t>(i)] =
          runProcess(ORMIVA_BINARY, argsOf(i), environment, "", dir);
    });
  }
  for (std::thread& run : runs)
    run.join();
  return results;
}

TEST(Locking, RunsAtOnceOnOneIniFileApplyEveryEditAndLoseNothing) {
  const platform::testing::TemporaryDirectory dir;
  constexpr int kRuns = 8;
  for (int i = 0; i < kRuns; ++i)
    writeFile(dir / numbered("K", i, ".CMD"), numbered("+[s]k", i, "=1\r\n"));
  writeFile(dir / "SYSTEM.INI", "[s]\r\noriginal=1\r\n");
  const std::vector<ProcessResult> results = runAtOnce(dir.path(), kRuns, [](int i) {
    return std::vector<std::string>{"/s", "SYSTEM.INI", numbered("K", i, ".CMD")};
  });
  for (const ProcessResult& result : results)
    EXPECT_EQ(result.exitCode, 0) << result.out;
  const std::string ini = readFile(dir / "SYSTEM.INI");
  EXPECT_NE(ini.find("original=1"), std::string::npos) << ini;
  for (int i = 0; i < kRuns; ++i)
    EXPECT_NE(ini.find(numbered("k", i, "=1")), std::string::npos) << i << ": " << ini;
  // The backup is the file as the last run found it: every key but one.
  EXPECT_NE(readFile(dir / "SYSTEM.bak").find("original=1"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".ormiva-new"), std::string::npos);
}

TEST(Locking, BatchesAtOnceOnTheSameIniFilesApplyEveryEdit) {
  const platform::testing::TemporaryDirectory dir;
  constexpr int kRuns = 6;
  for (const char* name : {"ONE.INI", "TWO.INI"})
    writeFile(dir / name, "[s]\r\n");
  for (int i = 0; i < kRuns; ++i) {
    writeFile(dir / numbered("K", i, ".CMD"), numbered("+[s]k", i, "=1\r\n"));
    // The same file twice in one batch: the run takes the folder's lock again from itself.
    const std::string cmd = numbered("K", i, ".CMD\r\n");
    writeFile(dir / numbered("B", i, ".ICM"), std::string("ONE.INI ")
                                                  .append(cmd)
                                                  .append("TWO.INI ")
                                                  .append(cmd)
                                                  .append("ONE.INI ")
                                                  .append(cmd));
  }
  const std::vector<ProcessResult> results = runAtOnce(dir.path(), kRuns, [](int i) {
    return std::vector<std::string>{"/s", "/c", numbered("B", i, ".ICM")};
  });
  for (const ProcessResult& result : results)
    EXPECT_EQ(result.exitCode, 0) << result.out;
  for (const char* name : {"ONE.INI", "TWO.INI"}) {
    const std::string ini = readFile(dir / name);
    for (int i = 0; i < kRuns; ++i)
      EXPECT_NE(ini.find(numbered("k", i, "=1")), std::string::npos) << name << ini;
  }
}

TEST(Locking, ASecondRunWaitsItsTimeThenEndsWithoutTouchingAnything) {
  const platform::testing::TemporaryDirectory dir;
  writeFile(dir / "A.CMD", "+[s]k=new\r\n");
  writeFile(dir / "WIN.INI", "[s]\r\nk=old\r\n");
  writeFile(dir / "WIN.bak", "older");
  // This test holds the folder's lock, as a run busy with WIN.INI (or WIN.CFG: the same backup
  // name) would.
  const std::unique_ptr<platform::FileSystem> files = platform::makeHostFileSystem();
  std::unique_ptr<platform::FolderLock> lock = files->folderLock((dir / "WIN.CFG").string());
  ASSERT_TRUE(lock && lock->tryTake());
  for (const char* wait : {"0", "1"}) {
    const ProcessResult run = runProcess(ORMIVA_BINARY, {"WIN.INI", "A.CMD"},
                                         {std::string("ORMIVA_LOCK_WAIT=") + wait}, "", dir.path());
    EXPECT_EQ(run.exitCode, 1) << wait;
    EXPECT_NE(run.out.find(std::string("**** ERROR **** <WIN.INI> ") + kBusy + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_GE(run.seconds, wait[0] == '1' ? 0.9 : 0.0) << wait;
    EXPECT_EQ(readFile(dir / "WIN.INI"), "[s]\r\nk=old\r\n");
    EXPECT_EQ(readFile(dir / "WIN.bak"), "older");
  }
  // Let go, the next run edits.
  lock.reset();
  const ProcessResult run =
      runProcess(ORMIVA_BINARY, {"/s", "WIN.INI", "A.CMD"}, {"ORMIVA_LOCK_WAIT=0"}, "", dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(readFile(dir / "WIN.INI"), "[s]\r\nk=new\r\n");
}

TEST(Locking, AHundredLeftoversOfKilledRunsAreClearedByOneRun) {
  const platform::testing::TemporaryDirectory dir;
  writeFile(dir / "A.CMD", "+[s]k=new\r\n");
  writeFile(dir / "NEW.INI.ormiva-new", "[s");
  for (int n = 1; n < 100; ++n)
    writeFile(dir / numbered("NEW.INI.ormiva-new", n), "");
  writeFile(dir / "NEW.INI.ormiva-newer", "not ormiva's");
  for (int round = 0; round < 2; ++round) {
    const ProcessResult run =
        runProcess(ORMIVA_BINARY, {"/s", "/n", "NEW.INI", "A.CMD"}, {}, "", dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The second run turns the backup: NEW.bak is there then.
    std::vector<std::string> expected{"A.CMD", "NEW.INI", "NEW.INI.ormiva-newer"};
    if (round == 1)
      expected.push_back("NEW.bak");
    EXPECT_EQ(names, expected) << round;
  }
}

}  // namespace
}  // namespace ormiva
