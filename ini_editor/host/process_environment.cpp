#include <unistd.h>

#include "host/host_platform.h"

namespace ormiva {

namespace {

/// The value of the first entry for `name`; null when there is none.
const char* findEntry(std::string_view name) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    if (text.starts_with(name) && text.size() > name.size() && text[name.size()] == '=') {
      return *entry + name.size() + 1;
    }
  }
  return nullptr;
}

}  // namespace

std::string ProcessEnvironment::lookup(std::string_view name) {
  const char* value = findEntry(name);
  return value ? std::string(value) : std::string();
}

// The values are bytes here, INI text or not.
std::string ProcessEnvironment::lookupText(std::string_view name) {
  return lookup(name);
}

bool ProcessEnvironment::isSet(std::string_view name) {
  return findEntry(name) != nullptr;
}

}  // namespace ormiva
