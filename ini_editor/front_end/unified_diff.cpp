#include "front_end/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <dtl/dtl.hpp>

namespace ormiva {
namespace {

/// Unchanged lines shown before and after each change.
constexpr std::size_t kContext = 3;

/// One side of a hunk header: "start,count", a one-line range as "start" alone, and an empty
/// range as the line before it with ",0".
std::string range(std::size_t linesBefore, std::size_t count) {
  if (count == 1)
    return std::to_string(linesBefore + 1);
  return std::to_string(count == 0 ? linesBefore : linesBefore + 1) + "," + std::to_string(count);
}

}  // namespace

std::string unifiedDiff(std::string_view name, const std::vector<std::string>& oldLines,
                        const std::vector<std::string>& newLines) {
  if (oldLines == newLines)
    return {};
  // Deletions first within a change, as readers of unified diffs expect them.
  dtl::Diff<std::string, std::vector<std::string>> diff(oldLines, newLines, true);
  diff.compose();
  const auto script = diff.getSes().getSequence();
  std::string out;
  out.append("--- ").append(name).append("\n+++ ").append(name).append("\n");
  std::size_t oldBefore = 0;  // lines of each file before script[at]
  std::size_t newBefore = 0;
  auto changed = [&](std::size_t at) { return script[at].second.type != dtl::SES_COMMON; };
  for (std::size_t at = 0; at < script.size();) {
    if (!changed(at)) {
      ++oldBefore;
      ++newBefore;
      ++at;
      continue;
    }
    // A hunk runs from 3 lines before this change to 3 lines after the last change that lies
    // no more than 6 unchanged lines after the one before it.
    const std::size_t start = at - std::min(at, kContext);
    std::size_t last = at;
    for (std::size_t next = at + 1; next < script.size() && next <= last + 2 * kContext + 1;
         ++next) {
      if (changed(next))
        last = next;
    }
    const std::size_t end = std::min(script.size(), last + 1 + kContext);
    std::string body;
    std::size_t oldCount = 0;
    std::size_t newCount = 0;
    for (std::size_t line = start; line < end; ++line) {
      const dtl::edit_t type = script[line].second.type;
      oldCount += type != dtl::SES_ADD;
      newCount += type != dtl::SES_DELETE;
      body += type == dtl::SES_ADD ? '+' : type == dtl::SES_DELETE ? '-' : ' ';
      body.append(script[line].first).append("\n");
    }
    oldBefore -= at - start;
    newBefore -= at - start;
    out.append("@@ -").append(range(oldBefore, oldCount)).append(" +");
    out.append(range(newBefore, newCount)).append(" @@\n").append(body);
    oldBefore += oldCount;
    newBefore += newCount;
    at = end;
  }
  return out;
}

}  // namespace ormiva
