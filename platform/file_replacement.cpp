#include "platform/file_replacement.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

#include "platform/ascii_text.h"

namespace platform {
namespace {

/// True when `error` from renameNoReplace says the file system has no such rename.
bool noNoReplaceRename(int error) {
  return error == EINVAL || error == ENOSYS || error == EPERM || error == ENOTSUP ||
         error == EOPNOTSUPP;
}

/// True when `text` is a number that `names` attempts give: nothing (the first) or 1 to
/// names - 1, as written by NewFileNaming::name.
bool attemptNumber(std::string_view text, int names) {
  if (text.empty())
    return true;
  if (text.size() > 9 || text[0] == '0' || !std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      }))
    return false;
  return std::stoi(std::string(text)) < names;
}

/// Renames `from` to `to` after checking that `to` is free: for file systems without a rename
/// that checks it, race-free only under the folder's lock. False with errno set (EEXIST when
/// `to` is taken).
bool renameIfFree(FileSystem& files, const std::string& from, const std::string& to) {
  if (files.exists(to)) {
    errno = EEXIST;
    return false;
  }
  return files.renameReplacing(from, to);
}

}  // namespace

bool makesNoHardLinks(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
         error == EMLINK;
}

std::string NewFileNaming::name(const std::string& target, int attempt) const {
  std::string name = target + suffix;
  if (attempt > 0)
    name += std::to_string(attempt);
  return name;
}

std::optional<std::string> NewFileNaming::targetOf(const std::string& name) const {
  // The suffix starts after at least one character of the target's own name.
  const std::size_t first = folderPart(name).size() + 1;
  for (std::size_t at = name.size(); at-- > first;) {
    const std::string_view rest = std::string_view(name).substr(at);
    if (rest.size() >= suffix.size() && equalsIgnoringCase(rest.substr(0, suffix.size()), suffix) &&
        attemptNumber(rest.substr(suffix.size()), names))
      return name.substr(0, at);
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> findLeftovers(FileSystem& files, const std::string& target,
                                                      const NewFileNaming& naming) {
  const std::size_t base = folderPart(target).size();
  const std::string folder = target.substr(0, base);
  const std::string own = target.substr(base);
  std::optional<std::vector<std::string>> entries = files.listFolder(folder.empty() ? "." : folder);
  if (!entries) {
    if (errno == ENOENT || errno == ENOTDIR)
      return std::vector<std::string>();
    return std::nullopt;
  }
  std::vector<std::string> leftovers;
  for (const std::string& entry : *entries) {
    const std::optional<std::string> made = naming.targetOf(entry);
    if (made && equalsIgnoringCase(*made, own))
      leftovers.push_back(folder + entry);
  }
  std::sort(leftovers.begin(), leftovers.end());
  return leftovers;
}

bool renameToFreeName(FileSystem& files, const std::string& from, const std::string& to) {
  if (files.renameNoReplace(from, to))
    return true;
  return noNoReplaceRename(errno) && renameIfFree(files, from, to);
}

NewFile createNewFileBeside(FileSystem& files, const std::string& target,
                            const NewFileNaming& naming) {
  NewFile created;
  for (int attempt = 0; attempt < naming.names; ++attempt) {
    created.name = naming.name(target, attempt);
    created.file = files.createNew(created.name);
    if (created.file || errno != EEXIST)
      break;
  }
  return created;
}

FileReplacement::FileReplacement(FileSystem& files, std::string target, NewFileNaming naming)
    : files_(files), target_(std::move(target)), naming_(std::move(naming)) {}

FileReplacement::~FileReplacement() {
  rollBack();
}

bool FileReplacement::moveOldFileAway(const std::string& backup) {
  if (!renameToFreeName(files_, target_, backup))
    return false;
  backup_ = backup;
  return true;
}

WritableFile* FileReplacement::createNewFile() {
  NewFile created = createNewFileBeside(files_, target_, naming_);
  if (!created.file)
    return nullptr;
  newName_ = std::move(created.name);
  newFile_ = std::move(created.file);
  created_ = true;
  return newFile_.get();
}

bool FileReplacement::copyAttributesFrom(const std::string& from) {
  return files_.copyAttributes(from, newName_);
}

bool FileReplacement::closeNewFile() {
  return newFile_ && newFile_->close();
}

bool FileReplacement::putInPlace(bool replacing) {
  newFile_.reset();
  const bool renamed = replacing ? files_.renameReplacing(newName_, target_)
                                 : renameToFreeName(files_, newName_, target_);
  if (renamed) {
    newName_ = target_;
    inPlace_ = true;
  }
  return renamed;
}

bool FileReplacement::putInPlaceKeeping(const std::string& backup) {
  newFile_.reset();
  if (files_.link(target_, backup)) {
    backupLinked_ = true;
  } else if (!makesNoHardLinks(errno) || !renameIfFree(files_, target_, backup)) {
    return false;
  }
  backup_ = backup;
  return putInPlace(true);
}

bool FileReplacement::flushFolder() {
  return files_.syncFolder(target_);
}

bool FileReplacement::removeNewFile() {
  finished_ = true;
  newFile_.reset();
  return files_.remove(newName_);
}

bool FileReplacement::rollBack() {
  if (finished_)
    return true;
  finished_ = true;
  newFile_.reset();
  int error = errno;
  bool movedBack = true;
  if (!backup_.empty()) {
    if (backupLinked_ && !inPlace_) {
      // The old file never left its name: the second name goes (harmless where it can't).
      files_.remove(backup_);
    } else {
      // Over a new file in place, so the name is never empty.
      movedBack = inPlace_ ? files_.renameReplacing(backup_, target_)
                           : renameToFreeName(files_, backup_, target_);
      if (!movedBack)
        error = errno;
    }
  }
  // A new file beside an old one that could not be moved back stays: it tells the next run that
  // the backup is the whole old file. A new file in place goes unless the old one is back over it.
  if (created_ && (inPlace_ ? backup_.empty() : movedBack))
    files_.remove(newName_);
  errno = error;
  return movedBack;
}

}  // namespace platform
