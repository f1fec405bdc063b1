#include "conditions/condition.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "base/console.h"
#include "base/expand_variables.h"
#include "base/group_membership.h"
#include "base/text_functions.h"
#include "conditions/ini_key_lookup.h"

namespace ormiva {
namespace {

enum class Keyword { Member, NotMember, Env, NotEnv, ExistEnv, NotExistEnv, ExistKey, NotExistKey };

struct KeywordEntry {
  std::string_view word;
  Keyword keyword;
};

// Compared in this order, exactly: letters, case and length.
constexpr KeywordEntry kKeywords[] = {
    {"IFMEMBER", Keyword::Member},     {"IFNMEMBER", Keyword::NotMember},
    {"IFENV", Keyword::Env},           {"IFNENV", Keyword::NotEnv},
    {"IFEXISTENV", Keyword::ExistEnv}, {"IFNEXISTENV", Keyword::NotExistEnv},
    {"IFEXISTKEY", Keyword::ExistKey}, {"IFNEXISTKEY", Keyword::NotExistKey},
};

/// The keyword entry of the word `line` begins with, or null; `position` ends after that word.
const KeywordEntry* findKeyword(std::string_view line, int& position) {
  const std::string_view word = scanWord(line, position);
  for (const KeywordEntry& entry : kKeywords) {
    if (entry.word == word)
      return &entry;
  }
  return nullptr;
}

/// True when the INI file that the line's IFEXISTKEY means has a key line for `word`: the pair's
/// INI file for a CMD line, else the first word of the text after the prefix (an ICM line).
bool keyExists(Runtime& runtime, std::string_view text, int position, std::string_view word,
               const ShortText* pairIniName) {
  if (pairIniName)
    return iniHasKey(runtime, *pairIniName, word);
  const ShortText iniName(scanWord(text, position));
  return !iniName.empty() && iniHasKey(runtime, iniName, word);
}

}  // namespace

ConditionOutcome evaluateCondition(Runtime& runtime, ShortText& line,
                                   const ShortText* pairIniName) {
  const std::string text = line.str();
  int position = 1;
  const KeywordEntry* found = findKeyword(text, position);
  if (!found) {
    if (!runtime.options.silent)
      runtime.console.printLine("Unknown IF... command");
    return ConditionOutcome::NoCondition;
  }

  bool holds = false;
  switch (found->keyword) {
    case Keyword::Member:
    case Keyword::NotMember: {
      const ShortText group(scanWord(text, position));
      const bool member = runtime.membership.isGroupMember(group, runtime.console, runtime.options);
      if (found->keyword == Keyword::Member && runtime.options.verbose) {
        runtime.console.printLine(
            std::string(member ? "User IS member of group <" : "User is NOT member of group <") +
            group.str() + ">");
      }
      holds = member == (found->keyword == Keyword::Member);
      break;
    }
    case Keyword::Env:
    case Keyword::NotEnv: {
      const std::string_view first = scanWord(text, position);
      const std::string_view second = scanWord(text, position);
      holds = (first == second) == (found->keyword == Keyword::Env);
      break;
    }
    case Keyword::ExistEnv:
    case Keyword::NotExistEnv: {
      const bool exists = !lookupVariable(runtime.environment, scanWord(text, position)).empty();
      holds = exists == (found->keyword == Keyword::ExistEnv);
      break;
    }
    case Keyword::ExistKey:
    case Keyword::NotExistKey: {
      const std::string_view key = scanWord(text, position);
      const bool exists = keyExists(runtime, text, position, key, pairIniName);
      holds = exists == (found->keyword == Keyword::ExistKey);
      break;
    }
  }
  line = holds ? ShortText(copyRange(text, position, static_cast<int>(text.size()))) : ShortText();
  return holds ? ConditionOutcome::Holds : ConditionOutcome::Fails;
}

int conditionTextStart(std::string_view line) {
  int position = 1;
  const KeywordEntry* found = findKeyword(line, position);
  if (!found)
    return 1;
  // IFENV and IFNENV compare two words; every other condition takes one.
  const bool twoWords = found->keyword == Keyword::Env || found->keyword == Keyword::NotEnv;
  for (int word = 0; word < (twoWords ? 2 : 1); ++word)
    scanWord(line, position);
  return position;
}

}  // namespace ormiva
