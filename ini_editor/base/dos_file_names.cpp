#include "base/dos_file_names.h"

#include <algorithm>
#include <optional>

#include "base/console.h"
#include "base/environment.h"
#include "base/program_exit.h"
#include "platform/dos_name_lookup.h"

namespace ormiva {
namespace {

/// The host path of `name`, ending the run when it is ambiguous; `shownAs` is what the error
/// message calls the file.
std::string foundOrAmbiguous(Runtime& runtime, const std::string& name, std::string_view shownAs) {
  platform::FoundName found = platform::findDosName(runtime.files, name);
  if (found.ambiguous)
    fileError(runtime, "**** ERROR **** Ambiguous file name <" + std::string(shownAs) + ">");
  // A folder that can't be listed may well hold the file: never taken for a new name.
  if (found.error != 0) {
    fileError(runtime, "**** ERROR **** Can't look up <" + std::string(shownAs) +
                           ">: " + platform::reasonText(found.error));
  }
  return std::move(found.path);
}

/// `path` as the host writes it: every "/" as "\" where that is the host's separator.
std::string hostSpelling(std::string path, char separator) {
  if (separator == '\\')
    std::ranges::replace(path, '/', '\\');
  return path;
}

}  // namespace

void readDriveTable(Runtime& runtime) {
  platform::DriveTableParse parse =
      platform::parseDriveTable(runtime.environment.lookup("DOS_DRIVES"));
  if (parse.badEntry)
    fileError(runtime, "**** ERROR **** Invalid DOS_DRIVES entry <" + *parse.badEntry + ">");
  runtime.dosNames.drives = std::move(parse.drives);
}

std::string hostFileName(Runtime& runtime, const ShortText& name) {
  const std::optional<std::string> mapped =
      platform::mapDrive(runtime.dosNames.drives, name.view());
  std::string path = foundOrAmbiguous(runtime, mapped ? *mapped : name.str(), name.view());
  // A look-up that only wrote the separators the host's way found the name as given.
  const char separator = runtime.files.separator();
  const std::string shown = hostSpelling(path, separator);
  if (runtime.options.verbose && (mapped || shown != hostSpelling(name.str(), separator))) {
    std::string line = "Using <" + shown + "> for <" + name.str() + ">";
    if (runtime.dosNames.shown.insert(line).second)
      runtime.console.printLine(line);
  }
  return path;
}

// The name is already a host path, so no drive letter is mapped, and no "Using" line is printed.
std::string hostBackupName(Runtime& runtime, const std::string& built) {
  return foundOrAmbiguous(runtime, built, built);
}

}  // namespace ormiva
