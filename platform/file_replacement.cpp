#include "platform/file_replacement.h"

#include <cerrno>
#include <utility>

namespace platform {

std::string NewFileNaming::name(const std::string& target, int attempt) const {
  std::string name = target + suffix;
  if (attempt > 0)
    name += std::to_string(attempt);
  return name;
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
  if (!files_.renameNoReplace(target_, backup))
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
                                 : files_.renameNoReplace(newName_, target_);
  if (renamed)
    newName_ = target_;
  return renamed;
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
  if (created_) {
    const int error = errno;
    files_.remove(newName_);
    errno = error;
  }
  return backup_.empty() || files_.renameNoReplace(backup_, target_);
}

}  // namespace platform
