#include <windows.h>

#include "host/host_platform.h"
#include "host/win32_names.h"

namespace ormiva {

std::string ProcessEnvironment::lookup(std::string_view name) {
  // Windows keeps names such as Path and windir in mixed case and looks them up ignoring case.
  if (name.empty())
    return {};
  const std::wstring wideName = toWide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD length =
        ::GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0)
      return {};
    if (length < value.size()) {
      value.resize(length);
      return toUtf8(value);
    }
    value.resize(length);
  }
}

}  // namespace ormiva
