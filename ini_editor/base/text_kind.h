#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/runtime.h"
#include "platform/file_system.h"

namespace ormiva {

/// The bytes a UTF-8 file saved by some editors begins with; not part of its first line.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

/// True when `content` (a file's bytes from its start) may be read as DOS text: it does not start
/// with a UTF-16 mark and holds no NUL byte ahead of its first Ctrl-Z, where the text ends.
bool isTextContent(std::string_view content);

/// isTextContent for the whole of `file`, read in large blocks (the caller closes it); nullopt
/// with errno set when a read fails.
std::optional<bool> isTextFile(platform::ReadableFile& file);

/// Ends the run with exit code 1: "<name> is not a text file (UTF-16 or binary)".
[[noreturn]] void refuseNonText(Runtime& runtime, std::string_view name);

/// What the text of a command file is to --utf8 and --codepage=N.
enum class CommandText {
  IntoCodePage,  ///< a CMD file: its UTF-8 goes into the INI's code page
  Names,         ///< an ICM file: UTF-8 that stays so, since its names are file names
};

/// The whole of CMD or ICM file `file`, called `name` in messages, in memory: refused when it is
/// not text, and with --utf8 or --codepage=N refused at the number of the first line that is not
/// UTF-8 or (`IntoCodePage`) that the code page can't hold, else put in the code page. A read
/// failure ends the run as a run-time error.
std::unique_ptr<platform::ReadableFile> readCommandText(Runtime& runtime,
                                                        platform::ReadableFile& file,
                                                        std::string_view name, CommandText kind);

}  // namespace ormiva
