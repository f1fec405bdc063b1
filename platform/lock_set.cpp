/*
 * Shares one operating-system lock per folder among everything in a run that changes files there.
 * take() gets the folder's lock object from the file system and looks up its key in the set's map;
 * a known key only raises a count, a new one is tried until it is won or the time is up. Each Hold
 * points back to its set and lowers that count when it goes, so the set must outlive its holds.
 * lockFinalTarget() gathers such holds folder by folder while a name's target is looked up.
 */
#include "platform/lock_set.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <thread>
#include <utility>

namespace platform {
namespace {

/// The longest wait a variable may ask for: a day.
constexpr unsigned kMostWaitSeconds = 86400;

/// How often a busy lock is tried again.
constexpr std::chrono::milliseconds kRetryInterval{25};

}  // namespace

int lockWaitSeconds(std::optional<std::string_view> text, int defaultSeconds) {
  if (!text || text->empty())
    return defaultSeconds;
  // Unsigned, so a sign of either kind is refused as from_chars reads it.
  unsigned seconds = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, seconds);
  // All three checks are needed: "2s" parses as 2 but stops before the end, twenty nines overflow
  // and set the error, and 86401 parses cleanly but is over the limit.
  if (error != std::errc() || stop != end || seconds > kMostWaitSeconds)
    return defaultSeconds;
  return static_cast<int>(seconds);
}

LockSet::Hold::Hold(Hold&& other) noexcept
    : set_(std::exchange(other.set_, nullptr)), key_(std::move(other.key_)) {}

LockSet::Hold& LockSet::Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    release();
    set_ = std::exchange(other.set_, nullptr);
    key_ = std::move(other.key_);
  }
  return *this;
}

LockSet::Hold::~Hold() {
  release();
}

void LockSet::Hold::release() {
  // The pointer is cleared as it is used, so a second release, or the destructor of a moved-from
  // hold, can't lower the count twice.
  if (set_ != nullptr)
    std::exchange(set_, nullptr)->giveBack(key_);
}

std::optional<LockSet::Hold> LockSet::take(FileSystem& files, const std::string& name,
                                           int waitSeconds) {
  std::unique_ptr<FolderLock> lock = files.folderLock(name);
  if (!lock)
    return Hold();
  const std::string key = lock->key();
  auto found = held_.find(key);
  if (found != held_.end()) {
    ++found->second.count;
    return Hold(this, key);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  while (!lock->tryTake()) {
    // Only another holder is worth waiting for; a file system that can't lock has no holders.
    if (errno != EWOULDBLOCK && errno != EAGAIN)
      return Hold();
    // Checked only after a failed try, so a wait of 0 still makes one attempt.
    if (std::chrono::steady_clock::now() >= deadline)
      return std::nullopt;
    std::this_thread::sleep_for(kRetryInterval);
  }
  held_[key] = Held{std::move(lock), 1};
  return Hold(this, key);
}

void LockSet::giveBack(const std::string& key) {
  auto found = held_.find(key);
  if (found != held_.end() && --found->second.count == 0)
    held_.erase(found);
}

std::optional<std::vector<LockSet::Hold>> lockFinalTarget(
    LockSet& locks, FileSystem& files, const std::string& name, int waitSeconds,
    const std::function<std::string()>& lookUpAgain) {
  std::vector<LockSet::Hold> holds;
  std::string where = name;
  for (int folders = 1;; ++folders) {
    std::optional<LockSet::Hold> hold = locks.take(files, where, waitSeconds);
    if (!hold)
      return std::nullopt;
    holds.push_back(std::move(*hold));
    const std::string target = lookUpAgain();
    // The target lies in a folder already locked, so the look-up can be relied on. From "d/a.cfg"
    // to "e/a.cfg", the first pass locks d and the second locks e and looks again. Earlier holds
    // are kept throughout.
    if (folderPart(target) == folderPart(where) || folders == kMostLockedFolders)
      return holds;
    where = target;
  }
}

}  // namespace platform
