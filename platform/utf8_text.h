#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// True when `byte` goes on a UTF-8 character rather than beginning one.
inline bool isUtf8Continuation(int byte) {
  return (byte & 0xC0) == 0x80;
}

/// Length of the well-formed UTF-8 character at the start of `text` (not empty); 0 when the bytes
/// there begin none (a stray continuation byte, a cut-off character, an overlong form, a
/// surrogate, a code point past U+10FFFF).
std::size_t utf8Length(std::string_view text);

/// What the bytes of a text are when read as UTF-8.
enum class Utf8Kind {
  Ascii,      ///< no byte above 127
  Multibyte,  ///< well-formed UTF-8 with at least one character beyond ASCII
  NotUtf8,    ///< bytes that are not UTF-8
};

/// How `text` reads as UTF-8.
Utf8Kind utf8Kind(std::string_view text);

/// A run of a text that mixes UTF-8 with the bytes of a code page.
struct TextRun {
  std::string_view bytes;
  bool utf8 =
      true;  ///< well-formed UTF-8 characters (ASCII among them); else bytes that begin none
};

/// `text` cut into runs of well-formed UTF-8 characters and runs of the bytes between them, in
/// order: a message that names a file (UTF-8) and quotes a line of a file in a code page is read
/// right in both parts. Neighbouring runs differ in kind; no run is empty.
std::vector<TextRun> textRuns(std::string_view text);

/// Why a UTF-8 text cannot be put in a code page.
struct CodePageFault {
  bool notUtf8 = false;      ///< the bytes are not UTF-8; otherwise a character has no place
  std::string badCharacter;  ///< the first character without a place, as "U+20AC"; may be empty
};

/// Why `text`, which convertText could not put in code page `codePage`, cannot be. The bad
/// character stays empty when every character converts on its own.
CodePageFault codePageFault(std::string_view text, int codePage);

}  // namespace platform
