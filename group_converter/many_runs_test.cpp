// Many runs on one group at once, and runs killed at every step, on the real disk: the runs
// take turns through the output folder's lock, and a run after a kill finds the group whole.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "exit_codes.h"
#include "platform/host_files.h"
#include "platform/testing/faulty_file_system.h"
#include "tavlin_driver.h"
#include "testing/tavlin_run.h"

namespace tavlin::test {
namespace {

namespace fs = std::filesystem;
using platform::testing::FileOperation;

const fs::path kGroup = fs::path(TAVLIN_SAMPLES) / "win31igdrv" / "ACCESSOR.GRP";

/// Every file in `folder` by name, with its content.
Files filesOf(const fs::path& folder) {
  Files files;
  for (const std::string& name : filesIn(folder)) {
    files[name] = readBytes(folder / name);
  }
  return files;
}

/// Makes `folder` hold exactly `files`.
void putFiles(const fs::path& folder, const Files& files) {
  for (const std::string& name : filesIn(folder)) {
    fs::remove(folder / name);
  }
  for (const auto& [name, content] : files) {
    writeBytes(folder / name, content);
  }
}

/// The GRI text of the sample group, as /d writes it, with the group's title `title`: the same
/// items, so every such text keeps the same icons from any of the groups made of the others.
std::string sampleText(const std::string& title) {
  TemporaryDirectory dir;
  fs::copy_file(kGroup, dir / "a.grp");
  EXPECT_EQ(runTavlin(dir.path(), {"/d", "a.grp", "a.gri"}).exitCode, 0);
  std::string text = readBytes(dir / "a.gri");
  const std::string line = "PRGName=Accessories\r\n";
  const std::size_t at = text.find(line);
  EXPECT_NE(at, std::string::npos);
  return text.replace(at, line.size(), "PRGName=" + title + "\r\n");
}

// Eight /c runs at once on one group, each from a text of its own: they take turns, each ends
// with "10" (or, had it waited too long, the lock message), and the group is one of theirs
// whole, with the original kept as the backup.
TEST(ManyRuns, CreatingAtOnceOnOneGroupLosesNothing) {
  constexpr int kRuns = 8;
  TemporaryDirectory dir;
  fs::copy_file(kGroup, dir / "a.grp");
  std::vector<std::string> made;  // the group each text makes over the original
  for (int run = 0; run < kRuns; ++run) {
    const std::string name = "g" + std::to_string(run) + ".gri";
    writeBytes(dir / name, sampleText("Run " + std::to_string(run)));
    TemporaryDirectory alone;
    fs::copy_file(kGroup, alone / "a.grp");
    fs::copy_file(dir / name, alone / "a.gri");
    ASSERT_EQ(runTavlin(alone.path(), {"/c", "a.grp", "a.gri"}).exitCode, 0);
    made.push_back(readBytes(alone / "a.grp"));
  }
  std::vector<RunResult> results(kRuns);
  std::vector<std::thread> threads;
  for (int run = 0; run < kRuns; ++run) {
    threads.emplace_back([&, run] {
      results[static_cast<std::size_t>(run)] =
          runTavlin(dir.path(), {"/c", "a.grp", "g" + std::to_string(run) + ".gri"});
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  int completed = 0;
  for (const RunResult& result : results) {
    if (result.exitCode == kExitCompleted) {
      EXPECT_EQ(result.output, kBanner + "10");
      ++completed;
    } else {
      EXPECT_EQ(result.exitCode, kExitBusy);
      EXPECT_EQ(result.output, kBanner + "<a.grp> is being changed by another run\n");
    }
  }
  EXPECT_GE(completed, 1);
  const std::string group = readBytes(dir / "a.grp");
  EXPECT_NE(std::find(made.begin(), made.end(), group), made.end());
  EXPECT_EQ(readBytes(dir / "a.grb"), readBytes(kGroup));
  EXPECT_EQ(filesIn(dir).size(), kRuns + 2u);  // the texts, the group and its backup
}

// A lock that another process holds: no wait gives up at once and changes nothing; a wait
// outlasts a holder that lets go.
TEST(ManyRuns, ALockHeldElsewhereIsWaitedForAsToldThenGivenUp) {
  TemporaryDirectory dir;
  fs::copy_file(kGroup, dir / "a.grp");
  writeBytes(dir / "a.gri", sampleText("New"));
  const Files before = filesOf(dir.path());
  const std::unique_ptr<platform::FileSystem> host = platform::makeHostFileSystem();
  std::unique_ptr<platform::FolderLock> lock = host->folderLock((dir / "a.grp").string());
  ASSERT_TRUE(lock && lock->tryTake());

  for (const char* wait : {"TAVLIN_LOCK_WAIT=0", "TAVLIN_LOCK_WAIT=1"}) {
    const RunResult busy =
        runTavlin(dir.path(), {"/c", "a.grp", "a.gri"}, 0, {.environment = {wait}});
    EXPECT_EQ(busy.output, kBanner + "<a.grp> is being changed by another run\n") << wait;
    EXPECT_EQ(busy.exitCode, kExitBusy) << wait;
    const RunResult decompiling =
        runTavlin(dir.path(), {"/d", "a.grp", "a.gri"}, 0, {.environment = {wait}});
    EXPECT_EQ(decompiling.output, kBanner + "<a.gri> is being changed by another run\n") << wait;
    EXPECT_EQ(decompiling.exitCode, kExitBusy) << wait;
    EXPECT_EQ(filesOf(dir.path()), before) << wait;
  }

  RunResult waited;
  std::thread run([&] {
    waited = runTavlin(dir.path(), {"/c", "a.grp", "a.gri"}, 0,
                       {.environment = {"TAVLIN_LOCK_WAIT=20"}});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  lock.reset();
  run.join();
  EXPECT_EQ(waited.output, kBanner + "10");
  EXPECT_EQ(waited.exitCode, 0);
  EXPECT_GE(waited.seconds, 0.4);
  EXPECT_EQ(readBytes(dir / "a.grb"), readBytes(kGroup));
}

/// One run of tavlin in this process on the files of `dir` (names given with their folder);
/// a positive `killAt` makes that call and every later one fail, as a kill would, so nothing is
/// rolled back. `hardLinks` false refuses every hard link, as FAT does.
int runKilled(const fs::path& dir, const std::string& direction, int killAt, bool hardLinks,
              int* calls = nullptr) {
  const std::unique_ptr<platform::FileSystem> host = platform::makeHostFileSystem();
  platform::testing::FaultyFileSystem faulty(*host);
  faulty.shouldFail = [&faulty, killAt, hardLinks](const FileOperation& operation) {
    const bool noLink = !hardLinks && operation.kind == FileOperation::Link;
    faulty.failError = noLink ? EPERM : EIO;
    return noLink || (killAt > 0 && operation.index >= killAt);
  };
  const std::vector<std::string> args{direction, (dir / "a.grp").string(),
                                      (dir / "a.gri").string()};
  std::ostringstream console;
  int code = kExitCompleted;
  try {
    tavlin::runTavlin(args, faulty, [] { return std::tm{}; }, console, {});
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  if (calls != nullptr) {
    *calls = static_cast<int>(faulty.log.size());
  }
  return code;
}

// A run killed at any of its calls, then a run to the end: the group is what a run without the
// kill makes (icons kept, the original as its backup), and nothing is left beside it. Then a
// hundred runs killed one after the other leave one leftover at most.
TEST(ManyRuns, ARunAfterAKillFinishesOrRestoresTheGroup) {
  const std::string text = sampleText("New");
  for (const std::string direction : {"/c", "/d"}) {
    for (const bool hardLinks : {true, false}) {
      const std::string what = direction + (hardLinks ? "" : " without hard links");
      const Files start{{"a.grp", readBytes(kGroup)}, {"a.gri", text}};
      TemporaryDirectory dir;
      putFiles(dir.path(), start);
      int calls = 0;
      ASSERT_EQ(runKilled(dir.path(), direction, 0, hardLinks, &calls), 0) << what;
      const Files clean = filesOf(dir.path());
      for (int at = 1; at <= calls; ++at) {
        putFiles(dir.path(), start);
        runKilled(dir.path(), direction, at, hardLinks);
        const Files left = filesOf(dir.path());
        const bool originalKept =
            (left.contains("a.grp") && left.at("a.grp") == start.at("a.grp")) ||
            (left.contains("a.grb") && left.at("a.grb") == start.at("a.grp"));
        EXPECT_TRUE(originalKept) << what << ", killed at call " << at;
        EXPECT_LE(leftoversIn(left), 1u) << what << ", killed at call " << at;
        EXPECT_EQ(runKilled(dir.path(), direction, 0, hardLinks), 0) << what << ", " << at;
        EXPECT_EQ(filesOf(dir.path()), clean) << what << ", killed at call " << at;
      }
      putFiles(dir.path(), start);
      for (int kill = 0; kill < 100; ++kill) {
        runKilled(dir.path(), direction, 1 + (kill * 7) % calls, hardLinks);
        ASSERT_LE(leftoversIn(filesOf(dir.path())), 1u) << what << ", " << kill + 1 << " kills";
      }
      EXPECT_EQ(runKilled(dir.path(), direction, 0, hardLinks), 0) << what;
      EXPECT_EQ(filesOf(dir.path()), clean) << what << ", after 100 kills";
    }
  }
}

}  // namespace
}  // namespace tavlin::test
