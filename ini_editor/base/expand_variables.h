#pragma once
#include <string_view>

#include "base/runtime.h"
#include "base/short_text.h"

namespace ormiva {

class Environment;

/// The value of environment variable `name` as ormiva looks it up: the name upper-cased and cut
/// to 31 characters, the value cut to 255; empty when it is not set.
ShortText lookupVariable(Environment& environment, std::string_view name);

/// `text` with every %NAME% replaced by the variable's value and "%%" by "%"; warns (unless
/// silent) about unset variables and reports found ones when verbose.
ShortText expandVariables(Runtime& runtime, const ShortText& text);

}  // namespace ormiva
