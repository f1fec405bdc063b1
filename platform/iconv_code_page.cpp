// Code pages through the C library's iconv (POSIX hosts).
#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/code_page.h"

namespace platform {

std::optional<std::string> convertText(std::string_view text, int codePage, Conversion direction) {
  const std::string page = "CP" + std::to_string(codePage);
  const bool toUtf8 = direction == Conversion::ToUtf8;
  iconv_t converter =
      ::iconv_open(toUtf8 ? "UTF-8" : page.c_str(), toUtf8 ? page.c_str() : "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return std::nullopt;
  }
  // A single-byte character takes at most four bytes in UTF-8, and no UTF-8 character takes
  // more than four code-page bytes.
  std::string converted(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());  // iconv takes its input through a non-const pointer
  std::size_t inLeft = text.size();
  char* out = converted.data();
  std::size_t outLeft = converted.size();
  bool complete = ::iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
  // Ends a shift state, and reports input that stops inside a character.
  complete = complete &&
             ::iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(converter);
  if (!complete || inLeft != 0) {
    return std::nullopt;
  }
  converted.resize(converted.size() - outLeft);
  return converted;
}

}  // namespace platform
