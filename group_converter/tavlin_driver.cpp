#include "tavlin_driver.h"

#include <charconv>
#include <vector>

#include "exit_codes.h"
#include "file_conversions.h"
#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "platform/dos_drives.h"
#include "platform/lock_set.h"
#include "version.h"

namespace tavlin {

using platform::equalsIgnoringCase;

namespace {

/// What the long options among the arguments ask for.
struct LongOptions {
  bool help = false;     ///< --help
  bool version = false;  ///< --version
  TextOptions text;      ///< --utf8, --codepage=N, --strict
};

/// True when `arg` is the switch `letter` after "/" or "-", in either case.
bool isSwitch(std::string_view arg, char letter) {
  return arg.size() == 2 && (arg[0] == '/' || arg[0] == '-') &&
         equalsIgnoringCase(arg.substr(1), std::string_view(&letter, 1));
}

/// Code page number of a --codepage value; ends the run with the usage line for one that is no
/// number or that the host does not know.
int codePageOf(std::string_view value, std::ostream& console) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc{} || end != value.data() + value.size() || number <= 0 ||
      !platform::convertText({}, number, platform::Conversion::FromUtf8)) {
    console << bannerLine() << "Unknown code page <" << value << ">\n" << usageLine();
    endProgram(kExitUsage);
  }
  return number;
}

/// Takes the long options out of `args`, wherever they stand; "--" ends them. Returns the other
/// arguments in their order.
std::vector<std::string> takeLongOptions(std::span<const std::string> args, LongOptions& options,
                                         std::ostream& console) {
  std::vector<std::string> rest;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    const std::string_view option = arg;
    if (optionsEnded || !option.starts_with("--")) {
      rest.push_back(arg);
    } else if (option == "--") {
      optionsEnded = true;
    } else if (option == "--help") {
      options.help = true;
    } else if (option == "--version") {
      options.version = true;
    } else if (option == "--utf8") {
      options.text.codePage =
          options.text.codePage == 0 ? platform::kDefaultCodePage : options.text.codePage;
    } else if (option.starts_with("--codepage=")) {
      options.text.codePage =
          codePageOf(option.substr(std::string_view("--codepage=").size()), console);
    } else if (option == "--strict") {
      options.text.strict = true;
    } else {
      console << bannerLine() << "Unknown option <" << arg << ">\n" << usageLine();
      endProgram(kExitUsage);
    }
  }
  return rest;
}

}  // namespace

std::string bannerLine() {
  return "Tavlin  V" + std::to_string(kMajorVersion) + "." + std::string(kMinorVersion) +
         std::string(kReleaseDate) + "\n";
}

std::string usageLine() {
  return "Usage: tavlin [/c|/d] [/s] <GRP-File> <GRI-File>\n";
}

std::string helpText() {
  return bannerLine() + usageLine() +
         "  /d  GRP file to GRI text     /c  GRI text to GRP file (icons of the old group kept)\n"
         "  /s  item sections named by command line instead of title\n"
         "  --utf8          GRI text in UTF-8, group texts in code page 1252\n"
         "  --codepage=N    GRI text in UTF-8, group texts in code page N (1250, 1251, ...)\n"
         "  --strict        with /c: every GRI line that would be warned about is an error\n"
         "  --help, --version\n";
}

void runTavlin(std::span<const std::string> allArgs, platform::FileSystem& files,
               const Clock& clock, std::ostream& console, const RunEnvironment& environment) {
  LongOptions options;
  const std::vector<std::string> args = takeLongOptions(allArgs, options, console);
  if (options.help) {
    console << helpText();
    return;
  }
  if (options.version) {
    console << bannerLine();
    return;
  }
  const std::size_t count = args.size();
  if (count < 3 || count > 5) {
    console << bannerLine() << usageLine();
    endProgram(kExitUsage);
  }
  const bool commandSections = isSwitch(args[1], 's');
  // One argument after the GRI file name keeps the banner quiet.
  if (count != (commandSections ? 5u : 4u)) {
    console << bannerLine();
  }
  if (commandSections && count == 3) {
    // "/s" with a single file name: the GRI file name is missing.
    console << usageLine();
    endProgram(kExitUsage);
  }
  const std::string& grpName = args[commandSections ? 2 : 1];
  const std::string& griName = args[commandSections ? 3 : 2];
  const bool creating = isSwitch(args[0], 'c');
  if (!creating && !isSwitch(args[0], 'd')) {
    console << usageLine();
    endProgram(kExitUsage);
  }
  const platform::DriveTableParse drives = platform::parseDriveTable(environment.dosDrives);
  if (drives.badEntry) {
    console << "Invalid DOS_DRIVES entry <" << *drives.badEntry << ">\n";
    endProgram(kExitUsage);
  }
  const int lockWait = platform::lockWaitSeconds(environment.lockWait);
  if (creating) {
    createGroupFile(files, drives.drives, grpName, griName, commandSections, console, options.text,
                    lockWait);
  } else {
    decompileGroupFile(files, drives.drives, grpName, griName, commandSections, clock, console,
                       options.text, lockWait);
  }
}

}  // namespace tavlin
