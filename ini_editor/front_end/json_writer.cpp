/*
 * Appends JSON tokens to one growing string, with a single flag instead of a nesting stack to
 * place the commas. Keys, scalars and opening brackets first settle a pending comma; scalars and
 * closing brackets leave one pending.
 */
#include "front_end/json_writer.h"

namespace ormiva {

std::string jsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the control-character
    // test below.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out.append("\\u00").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
        } else if (byte < 0x80) {
          out += c;
        } else {
          // U+0080..U+00FF in UTF-8: two bytes.
          out += static_cast<char>(0xC0 | (byte >> 6));
          // For 0xE9 the lead byte is 0xC0 | 3 = 0xC3 and this one 0x80 | 0x29 = 0xA9.
          out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::separate() {
  if (needsComma_)
    text_ += ',';
  // Stays clear after a key or opening bracket, so what follows gets no comma.
  needsComma_ = false;
}

void JsonWriter::open(char bracket) {
  separate();
  text_ += bracket;
}

void JsonWriter::close(char bracket) {
  // No separate() here, or a comma would precede the bracket.
  text_ += bracket;
  needsComma_ = true;
}

void JsonWriter::key(std::string_view name) {
  separate();
  text_ += jsonString(name);
  text_ += ':';
}

void JsonWriter::scalar(std::string_view json) {
  separate();
  text_ += json;
  needsComma_ = true;
}

void JsonWriter::value(std::string_view text) {
  scalar(jsonString(text));
}

void JsonWriter::value(bool flag) {
  scalar(flag ? "true" : "false");
}

void JsonWriter::value(int number) {
  scalar(std::to_string(number));
}

void JsonWriter::null() {
  scalar("null");
}

}  // namespace ormiva
