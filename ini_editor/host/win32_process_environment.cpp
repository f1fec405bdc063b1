#include <windows.h>

#include <optional>

#include "host/host_platform.h"
#include "platform/code_page.h"
#include "platform/win32_text.h"

namespace ormiva {
namespace {

/// The value of variable `name`; nothing when it is not set. Windows keeps names such as Path
/// and windir in mixed case and looks them up ignoring case.
std::optional<std::wstring> variable(std::string_view name) {
  if (name.empty())
    return std::nullopt;
  const std::wstring wideName = platform::toWide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    // A set but empty variable also gives 0, without an error.
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length =
        ::GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND)
        return std::nullopt;
      return std::wstring();
    }
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);
  }
}

}  // namespace

std::string ProcessEnvironment::lookup(std::string_view name) {
  const std::optional<std::wstring> value = variable(name);
  return value ? platform::toUtf8(*value) : std::string();
}

std::string ProcessEnvironment::lookupText(std::string_view name) {
  const std::optional<std::wstring> value = variable(name);
  if (!value)
    return {};
  std::string utf8 = platform::toUtf8(*value);
  // INI text is in the ANSI code page. A value with a character it can't hold stays UTF-8, which
  // a file name still takes; so does every value where the ANSI code page is UTF-8.
  return platform::convertText(utf8, static_cast<int>(::GetACP()), platform::Conversion::FromUtf8)
      .value_or(std::move(utf8));
}

bool ProcessEnvironment::isSet(std::string_view name) {
  return variable(name).has_value();
}

}  // namespace ormiva
