#pragma once

namespace ormiva {

/// The switches of the command line; all false until the command line has been read.
struct Options {
  bool silent = false;         ///< /S: no banner, error messages, warnings or pauses
  bool createMissing = false;  ///< /N: a missing INI file is created
  bool verbose = false;        ///< /V: progress lines
  bool batchMode = false;      ///< /C: the first file name is an ICM file
};

}  // namespace ormiva
