#include "file_replacement.h"

#include <cerrno>
#include <utility>

namespace tavlin {

namespace {

NewFile startFile(FileSystem& files, const FileTarget& target) {
  if (target.path.empty()) {
    return {};
  }
  if (target.kind == FileKind::Other) {
    // A device or pipe cannot be renamed over; what is written goes straight to it.
    return {files.createForWriting(target.path), ""};
  }
  return files.createTemporary(target.path);
}

}  // namespace

FileReplacement::FileReplacement(FileSystem& files, const FileTarget& target)
    : FileReplacement(files, target.path, startFile(files, target)) {}

FileReplacement::FileReplacement(FileSystem& files, std::string target, NewFile file)
    : files_(files),
      target_(std::move(target)),
      temporaryName_(file.file != nullptr ? std::move(file.name) : std::string()),
      holdsTarget_(file.file != nullptr && temporaryName_.empty()),
      out_(std::move(file.file)) {}

FileReplacement::~FileReplacement() {
  discard();
}

bool FileReplacement::flush() {
  // A device has no disk to flush to.
  return temporaryName_.empty() ? out_.pubsync() == 0 : out_.flushToDisk();
}

int FileReplacement::commit(const std::string& attributesFrom) {
  if (!out_.close()) {
    return out_.error();
  }
  if (holdsTarget_) {
    return 0;
  }
  if (!attributesFrom.empty() && !files_.copyAttributes(attributesFrom, temporaryName_)) {
    return errno;
  }
  if (!files_.replace(temporaryName_, target_)) {
    return errno;
  }
  temporaryName_.clear();
  holdsTarget_ = true;
  return files_.syncFolder(target_) ? 0 : errno;
}

int FileReplacement::discard() {
  if (temporaryName_.empty()) {
    return 0;
  }
  out_.close();  // a file that is still open cannot be removed everywhere
  const std::string name = std::exchange(temporaryName_, std::string());
  return files_.remove(name) ? 0 : errno;
}

}  // namespace tavlin
