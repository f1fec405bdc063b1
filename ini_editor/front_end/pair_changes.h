#pragma once
#include <string>

#include "base/pair_result.h"
#include "base/runtime.h"
#include "base/short_text.h"
#include "platform/file_system.h"

namespace ormiva {

/// The new INI file being written, passing everything on to `file` and keeping a copy of it when
/// the run compares the old and new contents (--diff, --skip-unchanged).
class CopyingFile : public platform::WritableFile {
 public:
  /// Writes to `file`; keeps a copy when `keepCopy`.
  CopyingFile(platform::WritableFile& file, bool keepCopy) : file_(file), keepCopy_(keepCopy) {}
  bool write(const char* data, std::size_t size) override {
    if (keepCopy_)
      copy_.append(data, size);
    return file_.write(data, size);
  }
  bool sync() override { return file_.sync(); }
  bool close() override { return file_.close(); }
  /// Everything written so far (nothing unless a copy is kept).
  const std::string& copy() const { return copy_; }

 private:
  platform::WritableFile& file_;
  bool keepCopy_;
  std::string copy_;
};

/// A new INI file that is only compared with the old one: kept in memory, nothing written.
class ComparedFile : public platform::WritableFile {
 public:
  bool write(const char* data, std::size_t size) override {
    copy_.append(data, size);
    return true;
  }
  bool sync() override { return true; }
  bool close() override { return true; }
  /// Everything written.
  const std::string& copy() const { return copy_; }

 private:
  std::string copy_;
};

/// True when the run compares the old and new contents of each INI file (--diff,
/// --skip-unchanged, --json).
bool comparesContents(const Options& options);

/// The content of INI file `iniName`, which is file `target`, before the rewrite, when the run
/// compares contents; empty otherwise. A failed read ends the run as a run-time error.
std::string oldContent(Runtime& runtime, const ShortText& iniName, const std::string& target);

/// Ends the run with exit code 1 before anything is touched when INI file `iniName`, which is
/// file `target`, is not text (a UTF-16 mark, a NUL byte); `oldText` is its content when the run
/// compares contents, else the file is read for it, its failures told as the rewrite's reading
/// of it tells them.
void refuseUnlessText(Runtime& runtime, const ShortText& iniName, const std::string& target,
                      const std::string& oldText);

/// Fills in what the pair of INI file `iniName` changed from `oldText` to `newText` (compared
/// byte for byte: a dropped Ctrl-Z or other line ends is a change too) and, with --json, its
/// diff. Under --diff without --json, prints the unified diff (nothing when their lines are the
/// same); also when silent, since it was asked for.
void recordChanges(Runtime& runtime, const ShortText& iniName, const std::string& oldText,
                   const std::string& newText, PairResult& result);

}  // namespace ormiva
