#pragma once
// The folder locks one run holds, so the files it changes are changed by no other run meanwhile.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace platform {

/// How long a run waits for a lock when it is told nothing usable.
inline constexpr int kDefaultLockWaitSeconds = 30;

/// The seconds to wait for a lock that the text of an environment variable asks for: a decimal
/// count of 0 (no wait) to 86400; anything else (unset, empty, not only digits, more) gives
/// `defaultSeconds`.
int lockWaitSeconds(std::optional<std::string_view> text,
                    int defaultSeconds = kDefaultLockWaitSeconds);

/// The folder locks taken by one run, each held as often as it was taken. A folder's lock is
/// taken from the operating system once and then again from this set, so a run that already
/// holds it (a file changed while another one in the same folder is) never waits for itself.
/// One set per run, handed down to everything in the run that changes files.
class LockSet {
 public:
  /// One taking of a lock: gives it back when it goes (the lock itself goes with the last one).
  /// An empty hold holds nothing.
  class Hold {
   public:
    Hold() = default;
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    /// True when a lock is held (not where the file system has none).
    bool holdsLock() const { return set_ != nullptr; }

   private:
    friend class LockSet;
    Hold(LockSet* set, std::string key) : set_(set), key_(std::move(key)) {}
    void release();
    LockSet* set_ = nullptr;
    std::string key_;
  };

  LockSet() = default;
  LockSet(const LockSet&) = delete;
  LockSet& operator=(const LockSet&) = delete;

  /// Takes the lock of the folder that holds file `name` through `files`, trying every 25 ms for
  /// up to `waitSeconds` (0: once). Nothing when another process held it all that time (busy).
  /// Where no lock can be had at all (the folder missing or unreadable, a file system without
  /// locks) the hold is empty and the run goes on unlocked, as it would have without this.
  std::optional<Hold> take(FileSystem& files, const std::string& name, int waitSeconds);

  /// How many folders' locks the set holds now.
  std::size_t size() const { return held_.size(); }

 private:
  struct Held {
    std::unique_ptr<FolderLock> lock;
    int count = 0;
  };
  void giveBack(const std::string& key);
  std::map<std::string, Held> held_;
};

/// How many folders lockFinalTarget locks at the most.
inline constexpr int kMostLockedFolders = 9;

/// The locks for changing the file that host name `name` finally leads to, so that no other run
/// changes it, its backup or its leftovers meanwhile. Nothing but the name's folder is looked at
/// before its lock is held (on Windows even a look at the file would keep the run that holds it
/// from replacing it); then `lookUpAgain` (which may end the run) gives the name's final target,
/// found again under the lock. A target in another folder (a link leading elsewhere) takes that
/// folder's lock too and is looked up again, up to kMostLockedFolders folders (links that keep
/// changing: as found last). Nothing when a lock stayed busy for `waitSeconds`.
std::optional<std::vector<LockSet::Hold>> lockFinalTarget(
    LockSet& locks, FileSystem& files, const std::string& name, int waitSeconds,
    const std::function<std::string()>& lookUpAgain);

}  // namespace platform
