#pragma once
#include <string>
#include <string_view>

#include "platform/ascii_text.h"

namespace ormiva {

/// The letters a to z become A to Z; every other byte stays as it is.
std::string upperCase(std::string_view text);

/// Sets `out` to upperCase(`text`), reusing the storage `out` already has.
void assignUpperCase(std::string_view text, std::string& out);

/// True when `a` and `b` are equal once the letters a to z are upper-cased on both sides: the
/// host's compare, which DOS names are looked up with too.
using platform::equalsIgnoringCase;

/// True when `c` is a blank or a tab, the only characters the trim functions remove.
inline bool isBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

/// `text` without blanks and tabs at its end; a text of only blanks and tabs becomes empty.
std::string_view trimRight(std::string_view text);

/// `text` without blanks and tabs at its start, but never without its last character.
std::string_view trimLeft(std::string_view text);

/// Both ends trimmed; the start never passes the last character, so "   " gives " ".
std::string_view trimBoth(std::string_view text);

/// Characters `first` to `last` (1-based, both included); empty when `last` < `first`.
std::string_view copyRange(std::string_view text, int first, int last);

/// The word from 1-based `position` up to the first blank or tab or the end; `position` ends one
/// past that blank or tab, or two past the last character. Blanks are not skipped.
std::string_view scanWord(std::string_view text, int& position);

}  // namespace ormiva
