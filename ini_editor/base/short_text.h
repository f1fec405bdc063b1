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

  /// An empty text.
  ShortText() = default;
  /// Keeps the first 255 characters of `text`.
  ShortText(std::string_view text) : text_(text.substr(0, kMaxLength)) {}
  /// Keeps the first 255 characters of `text`.
  ShortText(const char* text) : ShortText(std::string_view(text)) {}
  /// Keeps the first 255 characters of `text`.
  ShortText(const std::string& text) : ShortText(std::string_view(text)) {}

  /// Appends as much of `more` as fits.
  ShortText& operator+=(std::string_view more) {
    text_.append(more.substr(0, kMaxLength - text_.size()));
    return *this;
  }
  /// Appends as much of `more` as fits.
  ShortText& operator+=(const ShortText& more) { return *this += more.view(); }
  /// Appends as much of `more` as fits.
  ShortText& operator+=(const char* more) { return *this += std::string_view(more); }
  /// Appends `c` unless the text is full.
  ShortText& operator+=(char c) {
    if (text_.size() < kMaxLength)
      text_.push_back(c);
    return *this;
  }

  /// The characters as a string.
  const std::string& str() const { return text_; }
  /// The characters as a view, valid while the text is unchanged.
  std::string_view view() const { return text_; }
  /// The number of characters, 0 to 255.
  std::size_t size() const { return text_.size(); }
  /// True when the text holds no character.
  bool empty() const { return text_.empty(); }
  /// The character at 0-based `index`.
  char operator[](std::size_t index) const { return text_[index]; }
  /// Makes the text empty.
  void clear() { text_.clear(); }

  /// True when both texts hold the same characters, letter case included.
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
