#pragma once
#include <string_view>

namespace tavlin {

/// Major version, shown by the banner and in every GRI header comment.
inline constexpr int kMajorVersion = 1;
/// Minor version, always two characters.
inline constexpr std::string_view kMinorVersion = "02";
/// Release date with its leading blank.
inline constexpr std::string_view kReleaseDate = " 1994.11.22";

}  // namespace tavlin
