#include "front_end/arguments.h"

#include <algorithm>
#include <string_view>

#include "base/text_functions.h"
#include "front_end/help.h"
#include "front_end/key_values.h"

namespace ormiva {
namespace {

struct LongOption {
  std::string_view word;  ///< upper-cased
  bool Options::*flag;
};

constexpr LongOption kLongOptions[] = {
    {"--HELP", &Options::help},
    {"--VERSION", &Options::version},
    {"--DRY-RUN", &Options::dryRun},
    {"--DIFF", &Options::diff},
    {"--SKIP-UNCHANGED", &Options::skipUnchanged},
    {"--STRICT", &Options::strict},
    {"--GET", &Options::get},
};

/// The flag of long option `word` (upper-cased); null when `word` is none.
bool Options::*longOptionFlag(std::string_view word) {
  const auto found = std::ranges::find(kLongOptions, word, &LongOption::word);
  return found == std::ranges::end(kLongOptions) ? nullptr : found->flag;
}

// "/etc/win.ini" is a path, not a switch; "-" always starts one.
bool looksLikeSwitch(const std::string& argument) {
  if (argument[0] == '-')
    return true;
  return argument[0] == '/' && argument.find('/', 1) == std::string::npos;
}

}  // namespace

bool parseCommandLine(Console& console, const std::vector<std::string>& args, Options& options,
                      FileNames& names) {
  options = Options{};
  names = FileNames{};
  bool haveFirst = false;
  bool haveSecond = false;
  bool helpShown = false;
  bool result = false;
  bool switchesEnded = false;
  auto stop = [&](const ShortText& reason) {
    showHelp(console, reason.view());
    helpShown = true;
    result = false;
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
      // A long option that is not in the table is refused below, as an unknown switch is.
      if (bool Options::*flag = longOptionFlag(word)) {
        options.*flag = true;
        // Like /?, --help and --version end the command line; what follows is never looked at.
        if (options.help || options.version)
          return true;
      } else if (word == "/S" || word == "-S") {
        options.silent = true;
      } else if (word == "/N" || word == "-N") {
        options.createMissing = true;
      } else if (word == "/V" || word == "-V") {
        options.verbose = true;
      } else if (word == "/C" || word == "-C") {
        if (haveSecond) {
          stop("/C command needs only one file-parameter");
          break;
        }
        options.batchMode = true;
        if (haveFirst)
          result = true;
      } else if (word == "/?" || word == "-?" || word == "/H" || word == "-H") {
        stop("Help requested");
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
      if (options.batchMode)
        result = true;
    } else if (!haveSecond) {
      if (options.batchMode) {
        stop("The /C command needs only one file-argument");
        break;
      }
      names.secondFileName = argument;
      haveSecond = true;
      result = true;
    } else {
      stop(ShortText("Too much parameters ") + std::string_view(argument));
      break;
    }
  }

  if (!helpShown && ((options.batchMode && !haveFirst) || (!options.batchMode && !haveSecond))) {
    stop("Not enough parameters");
  } else if (!helpShown && options.get) {
    if (options.batchMode) {
      stop("--get reads one INI-file, it can't be used with /C");
    } else if (!parseKeyName(names.secondFileName.view())) {
      stop(ShortText("Invalid parameter found ") + names.secondFileName);
    }
  }
  return result;
}

}  // namespace ormiva
