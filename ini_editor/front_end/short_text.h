#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ormiva {

/// A text of at most 255 single-byte characters; every assignment and concatenation keeps
/// the first 255 characters and drops the rest.
class ShortText {
 public:
  static constexpr std::size_t kMaxLength = 255;

  ShortText() = default;
  /// Keeps the first 255 characters of `text`.
  ShortText(std::string_view text) : text_(text.substr(0, kMaxLength)) {}
  ShortText(const char* text) : ShortText(std::string_view(text)) {}
  ShortText(const std::string& text) : ShortText(std::string_view(text)) {}

  /// Appends as much of `more` as fits.
  ShortText& operator+=(std::string_view more) {
    text_.append(more.substr(0, kMaxLength - text_.size()));
    return *this;
  }
  ShortText& operator+=(const ShortText& more) { return *this += more.view(); }
  ShortText& operator+=(const char* more) { return *this += std::string_view(more); }
  /// Appends `c` unless the text is full.
  ShortText& operator+=(char c) {
    if (text_.size() < kMaxLength)
      text_.push_back(c);
    return *this;
  }

  const std::string& str() const { return text_; }
  std::string_view view() const { return text_; }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  /// The character at 0-based `index`.
  char operator[](std::size_t index) const { return text_[index]; }
  void clear() { text_.clear(); }

  friend bool operator==(const ShortText& a, const ShortText& b) { return a.text_ == b.text_; }

 private:
  std::string text_;
};

/// Concatenation that keeps the first 255 characters.
inline ShortText operator+(ShortText a, std::string_view b) {
  a += b;
  return a;
}
inline ShortText operator+(ShortText a, const ShortText& b) {
  a += b.view();
  return a;
}
inline ShortText operator+(ShortText a, const char* b) {
  a += std::string_view(b);
  return a;
}
inline ShortText operator+(ShortText a, char b) {
  a += b;
  return a;
}

}  // namespace ormiva
