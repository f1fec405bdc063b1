#pragma once
#include <string>
#include <string_view>

namespace tavlin {

/// True when `byte` goes on a UTF-8 character rather than beginning one.
inline bool isUtf8Continuation(int byte) {
  return (byte & 0xC0) == 0x80;
}

/// What the bytes of a text are when read as UTF-8.
enum class Utf8Kind {
  Ascii,      ///< no byte above 127
  Multibyte,  ///< well-formed UTF-8 with at least one character beyond ASCII
  NotUtf8,    ///< bytes that are not UTF-8
};

/// How `text` reads as UTF-8.
Utf8Kind utf8Kind(std::string_view text);

/// Why a line of UTF-8 GRI text cannot be put in the code page.
struct GriTextFault {
  bool notUtf8 = false;      ///< the bytes are not UTF-8; otherwise a character has no place
  std::string badCharacter;  ///< the first character without a place, as "U+20AC"; may be empty
};

/// Why `text`, which convertText could not put in code page `codePage`, cannot be. The bad
/// character stays empty when every character converts on its own.
GriTextFault griTextFault(std::string_view text, int codePage);

}  // namespace tavlin
