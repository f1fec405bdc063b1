#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

class Console;
class Environment;

/// The file names of the command line, kept as typed.
struct FileNames {
  ShortText firstFileName;   ///< the INI file, or the ICM file in batch mode
  ShortText secondFileName;  ///< the CMD file; unused in batch mode; the key with --get
};

/// The options before the command line is read: --strict when ORMIVA_STRICT is "1".
Options defaultOptions(Environment& environment);

/// True when long option `word` (upper-cased: "--NO-PAUSE") is among `args` in any letter case,
/// before a lone "--"; the command line need not be valid.
bool mentionsLongOption(const std::vector<std::string>& args, std::string_view word);

/// Reads the arguments (without the program name) into `options`, which holds the defaults, and
/// `names`; true when the run may go on. An argument that begins with "/" and holds a further "/"
/// is a file name, and "--" ends the switches. Long options ("--" and a letter) are switches too;
/// --help and --version end the command line at once; of --strict and --no-strict the last one
/// counts. A mistake in the DOS switches or names shows the help screens with the reason; a
/// mistake in a long option, or any mistake of a command line with --get (but /?), prints one
/// line "ormiva: ..." on standard error instead; with --json, the reason line alone (--help and
/// --get are refused there). Each refusal is noted on `console` as the failure. All give false.
bool parseCommandLine(Console& console, const std::vector<std::string>& args, Options& options,
                      FileNames& names);

}  // namespace ormiva
