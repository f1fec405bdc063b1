#include "front_end/arguments.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "base/console.h"
#include "base/environment.h"
#include "base/text_functions.h"
#include "front_end/help.h"
#include "front_end/key_values.h"
#include "platform/code_page.h"

namespace ormiva {
namespace {

struct LongOption {
  std::string_view word;  ///< upper-cased
  bool Options::*flag;
  bool value = true;  ///< what the option sets its flag to
};

constexpr LongOption kLongOptions[] = {
    {"--HELP", &Options::help},
    {"--VERSION", &Options::version},
    {"--DRY-RUN", &Options::dryRun},
    {"--DIFF", &Options::diff},
    {"--SKIP-UNCHANGED", &Options::skipUnchanged},
    {"--STRICT", &Options::strict},
    {"--NO-STRICT", &Options::strict, false},
    {"--GET", &Options::get},
    {"--SECTIONS", &Options::sections},
    {"--NO-PAUSE", &Options::noPause},
    {"--KEEP-GOING", &Options::keepGoing},
    {"--JSON", &Options::json},
};

/// Long option `word` (upper-cased); null when `word` is none.
const LongOption* findLongOption(std::string_view word) {
  const auto found = std::ranges::find(kLongOptions, word, &LongOption::word);
  return found == std::ranges::end(kLongOptions) ? nullptr : &*found;
}

// "/etc/win.ini" is a path, not a switch; "-" always starts one.
bool looksLikeSwitch(const std::string& argument) {
  if (argument[0] == '-')
    return true;
  return argument[0] == '/' && argument.find('/', 1) == std::string::npos;
}

// "--1" and "---" stay DOS switches, refused with the help screens as before.
bool looksLikeLongOption(std::string_view argument) {
  if (argument.size() < 3 || !argument.starts_with("--"))
    return false;
  const char c = argument[2];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// Code page number of a --codepage value; 0 for one that is no number or that the host does not
/// know.
int codePageOf(std::string_view value) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc{} || end != value.data() + value.size() || number <= 0 ||
      !platform::convertText({}, number, platform::Conversion::FromUtf8))
    return 0;
  return number;
}

constexpr std::string_view kGetNeeds =
    "--get needs an INI-file and [section]key, [section] or --sections";

}  // namespace

Options defaultOptions(Environment& environment) {
  Options options;
  // Login scripts can't easily add an option to every call; the environment can.
  options.strict = environment.lookup("ORMIVA_STRICT") == "1";
  return options;
}

bool mentionsLongOption(const std::vector<std::string>& args, std::string_view word) {
  for (const std::string& argument : args) {
    if (argument == "--")
      return false;
    if (upperCase(argument) == word)
      return true;
  }
  return false;
}

bool parseCommandLine(Console& console, const std::vector<std::string>& args, Options& options,
                      FileNames& names) {
  names = FileNames{};
  // A script reads --get's standard output: no mistake there ever shows the help screens.
  const bool getRequested = mentionsLongOption(args, "--GET");
  // The result of --json is its standard output: the reason goes into it, no help screens.
  const bool jsonRequested = mentionsLongOption(args, "--JSON");
  bool haveFirst = false;
  bool haveSecond = false;
  bool refused = false;
  bool switchesEnded = false;
  auto stop = [&](const ShortText& reason) {
    console.noteFailure(reason.view(), {});
    if (jsonRequested) {
      console.printLine(reason.view());
    } else {
      showHelp(console, reason.view());
    }
    refused = true;
  };
  auto refuse = [&](std::string_view what) {
    const std::string line = std::string("ormiva: ").append(what);
    console.noteFailure(line, {});
    console.printErrorLine(line);
    refused = true;
  };

  for (const std::string& argument : args) {
    // The words of a DOS command tail are never empty; an empty argument is no word.
    if (argument.empty())
      continue;
    if (!switchesEnded && argument == "--") {
      switchesEnded = true;
      continue;
    }
    if (!switchesEnded && looksLikeSwitch(argument)) {
      const std::string word = upperCase(argument);
      if (const LongOption* option = findLongOption(word)) {
        options.*(option->flag) = option->value;
        // Like /?, --help and --version end the command line; what follows is never looked at.
        if (options.help && jsonRequested) {
          refuse("--help shows no JSON: run it without --json");
          return false;
        }
        if (options.help || options.version)
          return true;
      } else if (word == "--UTF8") {
        options.codePage = options.codePage == 0 ? platform::kDefaultCodePage : options.codePage;
      } else if (word.starts_with("--CODEPAGE=")) {
        const std::string_view value =
            std::string_view(argument).substr(std::string_view("--codepage=").size());
        options.codePage = codePageOf(value);
        if (options.codePage == 0) {
          refuse("unknown code page " + std::string(value) + " (ormiva --help lists them)");
          break;
        }
      } else if (looksLikeLongOption(argument)) {
        refuse("unknown option " + argument + " (ormiva --help lists them)");
        break;
      } else if (word == "/S" || word == "-S") {
        options.silent = true;
      } else if (word == "/N" || word == "-N") {
        options.createMissing = true;
      } else if (word == "/V" || word == "-V") {
        options.verbose = true;
      } else if (word == "/C" || word == "-C") {
        if (getRequested) {
          refuse("--get reads one INI-file, it can't be used with /C");
          break;
        }
        if (haveSecond) {
          stop("/C command needs only one file-parameter");
          break;
        }
        options.batchMode = true;
      } else if (word == "/?" || word == "-?" || word == "/H" || word == "-H") {
        // Asked for, so shown with --get too.
        stop("Help requested");
        break;
      } else if (getRequested) {
        refuse("unknown switch " + argument + " (ormiva --help lists them)");
        break;
      } else {
        stop(ShortText("Invalid parameter found ") + std::string_view(argument));
        break;
      }
      continue;
    }
    if (!haveFirst) {
      names.firstFileName = argument;
      haveFirst = true;
    } else if (!haveSecond && !options.batchMode) {
      names.secondFileName = argument;
      haveSecond = true;
    } else if (getRequested) {
      refuse("too many names for --get: " + argument);
      break;
    } else if (options.batchMode) {
      stop("The /C command needs only one file-argument");
      break;
    } else {
      stop(ShortText("Too much parameters ") + std::string_view(argument));
      break;
    }
  }
  if (refused)
    return false;

  if (options.get && jsonRequested) {
    refuse("--get prints its values, not JSON: run it without --json");
  } else if (options.get) {
    if (!haveFirst || (!options.sections && !haveSecond)) {
      refuse(kGetNeeds);
    } else if (options.sections && haveSecond) {
      refuse("--get takes [section]key or --sections, not both");
    } else if (!options.sections && !parseKeyName(names.secondFileName.view())) {
      refuse("--get: " + names.secondFileName.str() + " is not [section]key or [section]");
    }
  } else if (options.sections) {
    refuse("--sections goes with --get <ini-file>");
  } else if (!haveFirst || (!options.batchMode && !haveSecond)) {
    stop("Not enough parameters");
  }
  return !refused;
}

}  // namespace ormiva
