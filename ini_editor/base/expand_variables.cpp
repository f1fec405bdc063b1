#include "base/expand_variables.h"

#include <optional>
#include <string>

#include "base/console.h"
#include "base/environment.h"
#include "base/text_functions.h"
#include "platform/code_page.h"

namespace ormiva {
namespace {

constexpr std::size_t kMaxNameLength = 31;

/// The name as the environment is searched for it.
std::string entryName(std::string_view name) {
  return upperCase(name.substr(0, kMaxNameLength));
}

/// Puts the value of the variable `name` (as written) into `output`, with its message.
void expandName(Runtime& runtime, const ShortText& name, ShortText& output, ExpansionReport* report,
                int codePage) {
  // Looked up once: the value as lookupVariable keeps it (`name` is never empty here), and whole.
  const std::string entry = entryName(name.view());
  std::optional<std::string> converted;
  if (codePage != 0) {
    converted = platform::convertText(runtime.environment.lookup(entry), codePage,
                                      platform::Conversion::FromUtf8);
  }
  const std::string whole = converted ? *converted : runtime.environment.lookupText(entry);
  const ShortText value(whole);
  if (report) {
    if (!isVariableSet(runtime.environment, name.view()))
      report->unset.push_back(UnsetVariable{name.str(), output.size()});
    // The whole value, not the 255 characters a lookup keeps, counts towards the length.
    report->length += whole.size();
  }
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
  return ShortText(environment.lookupText(entryName(name)));
}

bool isVariableSet(Environment& environment, std::string_view name) {
  return !name.empty() && environment.isSet(entryName(name));
}

ShortText expandVariables(Runtime& runtime, const ShortText& text, ExpansionReport* report,
                          int codePage) {
  ShortText output;
  ShortText name;
  bool inName = false;
  std::size_t length = 0;  // of the literal text
  for (char c : text.view()) {
    if (c != '%') {
      if (inName) {
        name += c;
      } else {
        output += c;
        ++length;
      }
    } else if (!inName) {
      name.clear();
      inName = true;
    } else {
      inName = false;
      if (name.empty()) {
        output += '%';
        ++length;
      } else {
        expandName(runtime, name, output, report, codePage);
      }
    }
  }
  // A name that no second "%" closed is plain text.
  if (inName) {
    output += '%';
    output += name;
    length += 1 + name.size();
  }
  if (report)
    report->length += length;
  return output;
}

}  // namespace ormiva
