#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The code page of texts when a program is given none: Windows' Western one.
inline constexpr int kDefaultCodePage = 1252;

/// Which way a text is converted between UTF-8 and a Windows ANSI code page.
enum class Conversion {
  ToUtf8,    ///< code-page bytes to UTF-8
  FromUtf8,  ///< UTF-8 to code-page bytes
};

/// `text` converted between UTF-8 and the ANSI code page `codePage`; nullopt when a byte has no
/// character in the source, or a character has no place in the target, or the host does not
/// know the code page. The one place where the host's converter is called, so another host can
/// bring its own.
std::optional<std::string> convertText(std::string_view text, int codePage, Conversion direction);

}  // namespace platform
