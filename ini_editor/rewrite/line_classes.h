#pragma once
#include <string>
#include <string_view>

namespace ormiva {

/// What a prepared INI line is, judged by its first columns only.
enum class LineClass {
  Blank,            ///< empty
  CommentedHeader,  ///< ";[" and at least one more character
  ShortComment,     ///< ";" with one or two characters in all
  LongComment,      ///< ";" and at least three characters, not a commented header
  SectionHeader,    ///< begins with "["
  KeyLine,          ///< anything else, also a line that begins with a blank
};

/// Removes the blanks and tabs at the end of `line`, the first step of preparing it.
void trimLineEnd(std::string& line);

/// The class of a prepared (right-trimmed) line.
LineClass classifyLine(std::string_view line);

/// Sets `name` to the section name of a header line: the whole line upper-cased, the brackets
/// and anything behind the closing bracket included.
void headerSectionName(std::string_view line, std::string& name);

/// Sets `name` to the section name of a commented header: the line without its ";", without
/// trailing blanks, upper-cased.
void commentedHeaderSectionName(std::string_view line, std::string& name);

}  // namespace ormiva
