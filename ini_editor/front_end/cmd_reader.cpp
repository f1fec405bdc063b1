#include "front_end/cmd_reader.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "base/console.h"
#include "base/dos_file_names.h"
#include "base/expand_variables.h"
#include "base/file_system.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "front_end/cmd_entries.h"
#include "front_end/cmd_line.h"

namespace ormiva {
namespace {

/// Puts one CMD line, as read, into the lists or drops it.
void readCmdLine(Runtime& runtime, const std::string& raw, const ShortText& iniName,
                 CommandList& commands, ReplaceList& replaces) {
  ShortText line = expandVariables(runtime, ShortText(raw));
  // "?" is looked for only here, ahead of any condition prefix.
  bool replaceExisting = true;
  if (!line.empty() && line[0] == '?') {
    line = ShortText(line.view().substr(1));
    replaceExisting = false;
  }
  const CommandKind kind = classifyCommand(runtime, line, iniName);
  if (kind == CommandKind::None)
    return;
  const CommandParts parts = splitCommandLine(runtime.console, line);
  if (kind == CommandKind::Replace || kind == CommandKind::ReplaceCaseSensitive) {
    addReplace(kind, parts.section, parts.key, parts.value, replaces);
  } else {
    addCommand(runtime, kind, replaceExisting, parts.section, parts.key, parts.value, commands);
  }
}

}  // namespace

void readCmdFile(Runtime& runtime, const ShortText& cmdName, const ShortText& iniName,
                 CommandList& commands, ReplaceList& replaces) {
  std::unique_ptr<ReadableFile> file = runtime.files.openRead(hostFileName(runtime, cmdName));
  if (!file)
    fileError(runtime, "**** ERROR **** Can't open CMDFile <" + cmdName.str() + ">");
  LineReader reader(*file, cmdName.str(), runtime.console, LongLines::Cut);
  std::string raw;
  while (reader.readLine(raw))
    readCmdLine(runtime, raw, iniName, commands, replaces);
  if (!file->close()) {
    runtimeError(runtime.console, kDiskWriteError,
                 "can't close <" + cmdName.str() + ">: " + std::strerror(errno));
  }
}

}  // namespace ormiva
