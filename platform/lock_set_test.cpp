#include "platform/lock_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/faulty_file_system.h"
#include "platform/testing/memory_file_system.h"

namespace platform {
namespace {

TEST(LockWaitSeconds, TakesADecimalCountAndTheDefaultForAnythingElse) {
  struct Case {
    std::optional<std::string_view> text;
    int seconds;
  };
  for (auto [text, seconds] : {Case{std::nullopt, 30},
                               {"", 30},
                               {"0", 0},
                               {"5", 5},
                               {"86400", 86400},
                               {"86401", 30},
                               {"-1", 30},
                               {"-0", 30},
                               {"+2", 30},
                               {"2s", 30},
                               {" 2", 30},
                               {"99999999999999999999", 30}}) {
    EXPECT_EQ(lockWaitSeconds(text), seconds) << (text ? *text : "unset");
  }
  EXPECT_EQ(lockWaitSeconds("x", 7), 7);
}

TEST(LockSet, TakesAFolderOnceAndAgainFromTheSetAndGivesItBackWithTheLastHold) {
  testing::MemoryFileSystem files;
  LockSet locks;
  {
    std::optional<LockSet::Hold> first = locks.take(files, "d/a.cfg", 0);
    ASSERT_TRUE(first && first->holdsLock());
    // Another file of the same folder: the set holds it already, so the run never waits for
    // itself (taking it from the file system again would find it busy).
    std::optional<LockSet::Hold> second = locks.take(files, "d/b.cfg", 0);
    ASSERT_TRUE(second && second->holdsLock());
    std::optional<LockSet::Hold> other = locks.take(files, "e/a.cfg", 0);
    ASSERT_TRUE(other);
    EXPECT_EQ(files.lockTakes, 2);
    EXPECT_EQ(files.locked, (std::set<std::string>{"d", "e"}));
    first.reset();
    EXPECT_EQ(files.locked, (std::set<std::string>{"d", "e"}));  // still held by `second`
    LockSet::Hold moved = std::move(*second);
    second.reset();
    EXPECT_EQ(locks.size(), 2u);
  }
  EXPECT_TRUE(files.locked.empty());
  EXPECT_EQ(locks.size(), 0u);
}

TEST(LockSet, WaitsForAnotherRunUpToItsTimeThenReportsBusy) {
  testing::MemoryFileSystem files;
  files.lockedElsewhere.insert("d");
  LockSet locks;
  // No wait: one try.
  EXPECT_FALSE(locks.take(files, "d/a.cfg", 0));
  // The other run lets go after three tries: a wait of a second sees it.
  files.busyTries = 3;
  const auto start = std::chrono::steady_clock::now();
  std::optional<LockSet::Hold> hold = locks.take(files, "d/a.cfg", 1);
  ASSERT_TRUE(hold && hold->holdsLock());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  hold.reset();
  // Held all the time: busy after the wait.
  files.busyTries = -1;
  const auto waited = std::chrono::steady_clock::now();
  EXPECT_FALSE(locks.take(files, "d/a.cfg", 1));
  EXPECT_GE(std::chrono::steady_clock::now() - waited, std::chrono::seconds(1));
}

TEST(LockSet, GoesOnUnlockedWhereNoLockCanBeHad) {
  testing::MemoryFileSystem files;
  testing::FaultyFileSystem faulty(files);
  faulty.shouldFail = [](const testing::FileOperation& op) {
    return op.kind == testing::FileOperation::Lock;
  };
  LockSet locks;
  std::optional<LockSet::Hold> hold = locks.take(faulty, "d/a.cfg", 5);
  ASSERT_TRUE(hold);
  EXPECT_FALSE(hold->holdsLock());
  EXPECT_EQ(locks.size(), 0u);
  // The base file system has no locks at all.
  struct NoLocks : testing::MemoryFileSystem {
    std::unique_ptr<FolderLock> folderLock(const std::string& name) override {
      return FileSystem::folderLock(name);
    }
  } none;
  hold = locks.take(none, "a.cfg", 5);
  ASSERT_TRUE(hold);
  EXPECT_FALSE(hold->holdsLock());
}

TEST(LockFinalTarget, LocksEveryFolderTheNameLeadsToAndLooksItUpUnderEachLock) {
  struct Case {
    const char* label;
    std::vector<std::string> targets;  ///< what each look-up finds, the last one again and again
    std::size_t lookUps;
    std::set<std::string> locked;
  };
  for (const Case& c : {
           Case{"a file", {"d/a.cfg"}, 1, {"d"}},
           {"a link into another folder", {"e/a.cfg", "e/a.cfg"}, 2, {"d", "e"}},
           {"links that keep changing", {"e/a.cfg", "f/a.cfg", "f/a.cfg"}, 3, {"d", "e", "f"}},
       }) {
    testing::MemoryFileSystem files;
    LockSet locks;
    std::size_t lookedUp = 0;
    const auto holds = lockFinalTarget(locks, files, "d/a.cfg", 0, [&] {
      // Each look-up happens under the lock of the folder it was asked from.
      EXPECT_EQ(files.locked.size(), lookedUp + 1) << c.label;
      return c.targets[std::min(lookedUp++, c.targets.size() - 1)];
    });
    ASSERT_TRUE(holds) << c.label;
    EXPECT_EQ(lookedUp, c.lookUps) << c.label;
    EXPECT_EQ(files.locked, c.locked) << c.label;
  }
  // A target that moves to a new folder at every look: as found after the last folder allowed.
  testing::MemoryFileSystem files;
  LockSet locks;
  int lookedUp = 0;
  const auto holds = lockFinalTarget(locks, files, "d/a.cfg", 0, [&] {
    return std::string("f").append(std::to_string(++lookedUp)).append("/a.cfg");
  });
  ASSERT_TRUE(holds);
  EXPECT_EQ(lookedUp, kMostLockedFolders);
  EXPECT_EQ(holds->size(), static_cast<std::size_t>(kMostLockedFolders));
}

TEST(LockFinalTarget, IsBusyWhenAnyFolderOnTheWayIs) {
  for (const char* busy : {"d", "e"}) {
    testing::MemoryFileSystem files;
    files.lockedElsewhere.insert(busy);
    LockSet locks;
    EXPECT_FALSE(lockFinalTarget(locks, files, "d/a.cfg", 0, [] { return "e/a.cfg"; })) << busy;
    // Nothing stays locked once it gave up.
    EXPECT_TRUE(files.locked.empty()) << busy;
  }
}

}  // namespace
}  // namespace platform
