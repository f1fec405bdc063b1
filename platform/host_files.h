#pragma once
// The files and standard streams of the host the program is built for (POSIX or Windows, chosen
// when it is built).
#include <memory>
#include <string_view>

#include "platform/file_system.h"

namespace platform {

/// The files of this host: a PosixFileSystem or a Win32FileSystem, as the program was built.
std::unique_ptr<FileSystem> makeHostFileSystem();

/// Standard output as a file, so that a failed console write is seen; on Windows each "\n" is
/// written as the host's CR LF. Closing it leaves the process's own descriptor open.
std::unique_ptr<WritableFile> openStandardOutput();

/// Writes `text` to standard error at once (line ends as the host's), the last word of a run that
/// could not write its standard output; a failure there has nowhere left to go.
void writeStandardError(std::string_view text);

}  // namespace platform
