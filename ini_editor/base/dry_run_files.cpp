/*
 * Keeps a run's file changes in memory over a real file system, so later steps see their own edits
 * while the disk is only read. The shared state is `changed_`, keyed by name: no entry means
 * untouched and the real file answers, a null pointer means removed, and any other pointer is the
 * file's current content. Queries look there first and fall back to `real_`, while creating,
 * removing and renaming only alter entries. Failures detected here set errno, as a real file
 * system would.
 */
#include "base/dry_run_files.h"

#include <algorithm>
#include <cerrno>

#include "platform/memory_file.h"

namespace ormiva {
namespace {

// Holds its content by a shared pointer: a rename of the file while it is open moves the same
// content, as on the disk.
class MemoryWriter : public platform::WritableFile {
 public:
  explicit MemoryWriter(std::shared_ptr<std::string> content) : content_(std::move(content)) {}
  bool write(const char* data, std::size_t size) override {
    // The text goes straight into the shared string, so a later openRead finds it without waiting
    // for sync or close.
    content_->append(data, size);
    return true;
  }
  bool sync() override { return true; }
  bool close() override { return true; }

 private:
  std::shared_ptr<std::string> content_;
};

}  // namespace

DryRunFileSystem::DryRunFileSystem(platform::FileSystem& real) : real_(real) {}

std::unique_ptr<platform::ReadableFile> DryRunFileSystem::openRead(const std::string& name) {
  auto found = changed_.find(name);
  if (found == changed_.end())
    return real_.openRead(name);
  if (!found->second) {
    errno = ENOENT;
    return nullptr;
  }
  return std::make_unique<platform::MemoryFile>(found->second);
}

std::unique_ptr<platform::WritableFile> DryRunFileSystem::create(const std::string& name) {
  auto content = std::make_shared<std::string>();
  // A new string replaces the old pointer instead of being emptied in place, so a writer still
  // open on the earlier content keeps its own string.
  changed_[name] = content;
  return std::make_unique<MemoryWriter>(content);
}

bool DryRunFileSystem::canOpenReadWrite(const std::string& name) {
  auto found = changed_.find(name);
  if (found == changed_.end())
    return real_.canOpenReadWrite(name);
  if (!found->second) {
    errno = ENOENT;  // removed by the run
    return false;
  }
  return true;
}

bool DryRunFileSystem::remove(const std::string& name) {
  if (!exists(name)) {
    errno = ENOENT;
    return false;
  }
  // The null entry has to stay: erasing it would let the real file show through again.
  changed_[name] = nullptr;
  return true;
}

bool DryRunFileSystem::renameNoReplace(const std::string& from, const std::string& to) {
  // This check sees the run's own changes, so a name removed earlier in the run is free to be
  // taken.
  if (exists(to)) {
    errno = EEXIST;
    return false;
  }
  return move(from, to);
}

std::unique_ptr<platform::WritableFile> DryRunFileSystem::createNew(const std::string& name) {
  if (exists(name)) {
    errno = EEXIST;
    return nullptr;
  }
  return create(name);
}

bool DryRunFileSystem::renameReplacing(const std::string& from, const std::string& to) {
  return move(from, to);
}

// Records nothing; the call fails only when `from` is absent, with ENOENT.
bool DryRunFileSystem::copyAttributes(const std::string& from, const std::string&) {
  if (!exists(from)) {
    errno = ENOENT;
    return false;
  }
  return true;
}

bool DryRunFileSystem::syncFolder(const std::string&) {
  return true;
}

platform::FileTarget DryRunFileSystem::lookUp(const std::string& name) {
  // A file the run wrote or deleted is no link any more.
  auto found = changed_.find(name);
  if (found != changed_.end())
    return {name, found->second ? platform::FileKind::Regular : platform::FileKind::Missing};
  return real_.lookUp(name);
}

bool DryRunFileSystem::exists(const std::string& name) {
  auto found = changed_.find(name);
  if (found != changed_.end())
    return found->second != nullptr;
  // Whatever holds the name (also a file that can't be read) keeps a rename from taking it.
  return real_.exists(name);
}

platform::FileKind DryRunFileSystem::kindOf(const std::string& name) {
  auto found = changed_.find(name);
  if (found != changed_.end())
    return found->second ? platform::FileKind::Regular : platform::FileKind::Missing;
  return real_.kindOf(name);
}

namespace {

/// `folder` as the folder part of its names: without a leading "./" or trailing "/", "." when
/// nothing is left.
std::string_view plainFolder(std::string_view folder) {
  // For example "././c/" becomes "c" and "./" becomes ".", while the size check below keeps the
  // root "/" whole.
  while (folder.starts_with("./"))
    folder.remove_prefix(2);
  while (folder.size() > 1 && folder.back() == '/')
    folder.remove_suffix(1);
  return folder.empty() ? "." : folder;
}

}  // namespace

std::optional<std::vector<std::string>> DryRunFileSystem::listFolder(const std::string& folder) {
  std::optional<std::vector<std::string>> names = real_.listFolder(folder);
  if (!names)
    return names;
  const std::string_view wanted = plainFolder(folder);
  for (const auto& [path, content] : changed_) {
    const std::size_t slash = path.rfind('/');
    // "x.ini" has parent ".", "c/x.ini" has "c", and "/x.ini" has "/", where the slash itself must
    // be kept.
    const std::string_view parent =
        slash == std::string::npos ? "." : std::string_view(path).substr(0, slash == 0 ? 1 : slash);
    if (plainFolder(parent) != wanted)
      continue;
    const std::string entry = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const auto listed = std::ranges::find(*names, entry);
    // A name already listed is not added twice, as when the run rewrote a real file.
    if (content && listed == names->end())
      names->push_back(entry);
    else if (!content && listed != names->end())
      names->erase(listed);
  }
  return names;
}

bool DryRunFileSystem::move(const std::string& from, const std::string& to) {
  auto found = changed_.find(from);
  std::shared_ptr<std::string> content;
  if (found != changed_.end()) {
    content = found->second;
    if (!content) {
      errno = ENOENT;
      return false;
    }
  } else {
    // A file the run has not touched is read whole before any entry changes, so a failed open or
    // read leaves both names as they were.
    std::unique_ptr<platform::ReadableFile> file = real_.openRead(from);
    if (!file)
      return false;
    content = std::make_shared<std::string>();
    if (!readAll(*file, *content))
      return false;
  }
  // `from` is marked removed before `to` is set, so renaming a file to its own name keeps the
  // content; the reverse order would lose it.
  changed_[from] = nullptr;
  changed_[to] = content;
  return true;
}

}  // namespace ormiva
