#pragma once
// Text split into its lines, for tests that look at output or fixture files line by line.
#include <string>
#include <vector>

namespace ormiva::testing {

/// The "\n"-ended lines of `text`, without their "\n"; a last line may lack it, and a final "\n"
/// adds no empty line.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

}  // namespace ormiva::testing
