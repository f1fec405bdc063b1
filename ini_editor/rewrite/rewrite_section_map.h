#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ormiva {

/// Hashes texts of any string type alike, so a map keyed by std::string is searched with a view.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

/// A map from upper-case section names, searched without building a std::string.
template <class T>
using SectionMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

}  // namespace ormiva
