#include <unistd.h>

#include "host/host_platform.h"

namespace ormiva {

std::string ProcessEnvironment::lookup(std::string_view name) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    if (text.starts_with(name) && text.size() > name.size() && text[name.size()] == '=') {
      return std::string(text.substr(name.size() + 1));
    }
  }
  return {};
}

}  // namespace ormiva
