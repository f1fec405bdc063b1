#pragma once
#include <string>
#include <string_view>

namespace ormiva {

/// Builds one JSON text, compact, value by value: commas and escapes are its business, the order
/// of the values the caller's.
class JsonWriter {
 public:
  /// Opens an object; its members are key() and a value each.
  void beginObject() { open('{'); }
  /// Closes the innermost object.
  void endObject() { close('}'); }
  /// Opens an array.
  void beginArray() { open('['); }
  /// Closes the innermost array.
  void endArray() { close(']'); }
  /// The name of the next member of an object, whose bytes are Latin-1 as value(text) takes them.
  void key(std::string_view name);
  /// A string whose bytes are Latin-1 text: byte n is the character U+00nn.
  void value(std::string_view text);
  /// Keeps a string literal from turning into a bool.
  void value(const char* text) { value(std::string_view(text)); }
  /// true or false.
  void value(bool flag);
  /// A whole number.
  void value(int number);
  /// null.
  void null();
  /// The text built so far.
  const std::string& text() const { return text_; }

 private:
  void separate();
  /// A value already in JSON (a string with its quotes, a number, true, false or null).
  void scalar(std::string_view json);
  void open(char bracket);
  void close(char bracket);

  std::string text_;
  bool needsComma_ = false;  ///< a value ended and the next one needs a comma before it
};

/// `text`, whose bytes are Latin-1 (byte n is U+00nn), as a JSON string with its quotes: UTF-8,
/// with every character that RFC 8259 requires escaped.
std::string jsonString(std::string_view text);

}  // namespace ormiva
