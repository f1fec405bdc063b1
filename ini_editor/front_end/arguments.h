#pragma once
#include <string>
#include <vector>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

class Console;

/// The file names of the command line, kept as typed.
struct FileNames {
  ShortText firstFileName;   ///< the INI file, or the ICM file in batch mode
  ShortText secondFileName;  ///< the CMD file; unused in batch mode
};

/// Reads the arguments (without the program name) into `options` and `names`; true when the run
/// may go on. On refusal shows the help screens with the reason and gives false. An argument that
/// begins with "/" and holds a further "/" is a file name, and "--" ends the switches. Long options
/// ("--" and a letter) are switches too; --help and --version end the command line at once. With
/// --get the second name must read "[section]key".
bool parseCommandLine(Console& console, const std::vector<std::string>& args, Options& options,
                      FileNames& names);

}  // namespace ormiva
