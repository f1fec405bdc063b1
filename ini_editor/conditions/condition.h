#pragma once
#include <string_view>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

/// How a condition prefix turned out.
enum class ConditionOutcome {
  Holds,        ///< the line is now the text after the prefix
  Fails,        ///< the line is now empty
  NoCondition,  ///< the first word is no condition keyword; the line is as it was
};

/// Evaluates the condition prefix that `line` begins with: the line becomes the text after the
/// prefix when the condition holds, empty when it fails, and stays as it was when its first word
/// is no condition keyword. `pairIniName` is, for a CMD line, the INI file of the pair (where
/// IFEXISTKEY looks); null for an ICM line, whose INI file is named right after the prefix.
ConditionOutcome evaluateCondition(Runtime& runtime, ShortText& line, const ShortText* pairIniName);

/// The 1-based position in `line` where the text after its condition prefix begins, found without
/// evaluating the condition: the text that evaluateCondition leaves when the condition holds. 1
/// when the first word is no condition keyword.
int conditionTextStart(std::string_view line);

}  // namespace ormiva
