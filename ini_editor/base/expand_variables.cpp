#include "base/expand_variables.h"

#include <string>

#include "base/console.h"
#include "base/environment.h"
#include "base/text_functions.h"

namespace ormiva {
namespace {

constexpr std::size_t kMaxNameLength = 31;

/// Puts the value of the variable `name` (as written) into `output`, with its message.
void expandName(Runtime& runtime, const ShortText& name, ShortText& output) {
  const ShortText value = lookupVariable(runtime.environment, name.view());
  if (value.empty()) {
    if (!runtime.options.silent)
      runtime.console.printLine("Warning: Environment variable <" + name.str() + "> not found");
    return;
  }
  output += value;
  if (runtime.options.verbose) {
    runtime.console.printLine("Environment variable <" + name.str() + "> is <" + value.str() + ">");
  }
}

}  // namespace

ShortText lookupVariable(Environment& environment, std::string_view name) {
  // An empty name names no variable; without this it would match an entry that begins with "=".
  if (name.empty())
    return {};
  return ShortText(environment.lookup(upperCase(name.substr(0, kMaxNameLength))));
}

ShortText expandVariables(Runtime& runtime, const ShortText& text) {
  ShortText output;
  ShortText name;
  bool inName = false;
  for (char c : text.view()) {
    if (c != '%') {
      if (inName) {
        name += c;
      } else {
        output += c;
      }
    } else if (!inName) {
      name.clear();
      inName = true;
    } else {
      inName = false;
      if (name.empty()) {
        output += '%';
      } else {
        expandName(runtime, name, output);
      }
    }
  }
  // A name that no second "%" closed is plain text.
  if (inName) {
    output += '%';
    output += name;
  }
  return output;
}

}  // namespace ormiva
