#include "front_end/unified_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/host_files.h"
#include "testing/text_lines.h"

namespace ormiva {
namespace {

using Lines = std::vector<std::string>;
using testing::lines;

std::string fileOf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines)
    text.append(line).append("\n");
  return text;
}

/// The lines of a DOS text file.
Lines linesOf(const std::filesystem::path& path) {
  Lines lines;
  const std::string text = platform::testing::readFile(path);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

/// The "@@" lines of a diff.
Lines hunkHeaders(const std::string& diff) {
  Lines headers;
  for (const std::string& line : lines(diff)) {
    if (line.starts_with("@@"))
      headers.push_back(line);
  }
  return headers;
}

/// Lines removed plus lines added by a shortest edit script: n + m - 2 * LCS.
std::size_t shortestEditLength(const Lines& a, const Lines& b) {
  std::vector<std::vector<std::size_t>> lcs(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  return a.size() + b.size() - 2 * lcs[0][0];
}

/// What the system's patch makes of `oldLines` with `diff` applied, hunk by hunk, without fuzz.
std::string patched(const Lines& oldLines, const std::string& diff) {
  platform::testing::TemporaryDirectory scratch;
  platform::testing::writeFile(scratch / "old", fileOf(oldLines));
  platform::testing::writeFile(scratch / "changes.diff", diff);
  const platform::testing::ProcessResult result = platform::testing::runProcess(
      "/usr/bin/patch",
      {"--force", "--fuzz=0", "--quiet", "--input=changes.diff", "--output=new", "old"}, {}, "",
      scratch.path());
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  return platform::testing::readFile(scratch / "new");
}

/// Files of few distinct lines (blank lines, repeated keys), which leave many ways to place a
/// change, with up to 7 random edits each; then the real SYSTEM.INI of a network rollout.
std::vector<std::pair<Lines, Lines>> editedFiles() {
  const Lines words{"", "[386Enh]", "device=*vpicd", "device=vtda.386", ";device=x", "[boot]"};
  std::mt19937 random(14);
  auto pick = [&](std::size_t size) { return static_cast<std::size_t>(random() % size); };
  const std::filesystem::path rollout =
      std::filesystem::path(ORMIVA_TESTDATA) / "cases" / "real_system_ini_network_rollout";
  std::vector<std::pair<Lines, Lines>> cases{
      {{}, {""}},
      {{"x"}, {}},
      {{"a", "b"}, {"b", "a"}},
      {linesOf(rollout / "input" / "SYSTEM.INI"), linesOf(rollout / "expected" / "SYSTEM.INI")}};
  EXPECT_GT(cases.back().first.size(), 100u);
  for (int run = 0; run < 300; ++run) {
    const std::size_t alphabet = 2 + pick(words.size() - 1);
    Lines oldLines(pick(run < 200 ? 20 : 120));
    for (std::string& line : oldLines)
      line = words[pick(alphabet)];
    Lines newLines = oldLines;
    for (std::size_t edit = pick(8); edit > 0; --edit) {
      const std::size_t at = pick(newLines.size() + 1);
      const std::size_t kind = pick(3);
      if (kind == 0 && at < newLines.size()) {
        newLines.erase(newLines.begin() + static_cast<long>(at));
      } else if (kind == 1 || at == newLines.size()) {
        newLines.insert(newLines.begin() + static_cast<long>(at), words[pick(alphabet)]);
      } else {
        newLines[at] = words[pick(alphabet)];
      }
    }
    cases.emplace_back(std::move(oldLines), std::move(newLines));
  }
  return cases;
}

TEST(UnifiedDiff, EqualLinesGiveNothing) {
  EXPECT_EQ(unifiedDiff("A.INI", {}, {}), "");
  EXPECT_EQ(unifiedDiff("A.INI", {"[a]", "x=1"}, {"[a]", "x=1"}), "");
}

TEST(UnifiedDiff, WritesOneLineRangesAloneAndEmptyRangesAtTheLineBefore) {
  EXPECT_EQ(unifiedDiff("A.INI", {}, {"[a]", "x=1"}),
            "--- A.INI\n+++ A.INI\n@@ -0,0 +1,2 @@\n+[a]\n+x=1\n");
  EXPECT_EQ(unifiedDiff("A.INI", {"x=1"}, {}), "--- A.INI\n+++ A.INI\n@@ -1 +0,0 @@\n-x=1\n");
  EXPECT_EQ(unifiedDiff("A.INI", {"x=1"}, {"x=2"}),
            "--- A.INI\n+++ A.INI\n@@ -1 +1 @@\n-x=1\n+x=2\n");
}

// Distinct lines, so that each change has one place: three lines of context on each side, and
// hunks whose contexts meet or overlap (at most 6 unchanged lines between changes) are one.
TEST(UnifiedDiff, GivesThreeLinesOfContextAndMergesHunksWhoseContextsMeet) {
  Lines twenty;
  for (int line = 1; line <= 20; ++line)
    twenty.push_back(std::string("k").append(std::to_string(line)).append("=v"));
  auto changed = [&](std::initializer_list<int> lines) {
    Lines result = twenty;
    for (int line : lines)
      result[static_cast<std::size_t>(line - 1)] += "2";
    return result;
  };
  Lines inserted = twenty;
  inserted.insert(inserted.begin() + 10, "new=1");
  Lines removedFirst(twenty.begin() + 1, twenty.end());
  struct Case {
    Lines newLines;
    Lines headers;
  };
  for (const auto& [newLines, headers] :
       std::vector<Case>{{changed({10}), {"@@ -7,7 +7,7 @@"}},
                         {changed({5, 12}), {"@@ -2,14 +2,14 @@"}},
                         {changed({5, 13}), {"@@ -2,7 +2,7 @@", "@@ -10,7 +10,7 @@"}},
                         {changed({2, 20}), {"@@ -1,5 +1,5 @@", "@@ -17,4 +17,4 @@"}},
                         {inserted, {"@@ -8,6 +8,7 @@"}},
                         {removedFirst, {"@@ -1,4 +1,3 @@"}}}) {
    const std::string diff = unifiedDiff("A.INI", twenty, newLines);
    EXPECT_EQ(hunkHeaders(diff), headers) << diff;
  }
  EXPECT_EQ(unifiedDiff("A.INI", twenty, changed({10})),
            "--- A.INI\n+++ A.INI\n@@ -7,7 +7,7 @@\n k7=v\n k8=v\n k9=v\n-k10=v\n+k10=v2\n"
            " k11=v\n k12=v\n k13=v\n");
}

// On edits that leave many ways to place a change, each diff must be a shortest edit script
// that patch applies, without fuzz, to the old lines to give the new ones.
TEST(UnifiedDiff, IsAShortestEditScriptThatPatchApplies) {
  // Under Wine the Linux /usr/bin/patch is there as a file, but no Windows program.
  const bool havePatch =
      !platform::testing::windowsHost() && std::filesystem::exists("/usr/bin/patch");
  for (const auto& [oldLines, newLines] : editedFiles()) {
    const std::string diff = unifiedDiff("SYSTEM.INI", oldLines, newLines);
    const Lines diffLines = lines(diff);
    const std::size_t changes =
        diffLines.size() < 2
            ? 0
            : static_cast<std::size_t>(std::count_if(
                  diffLines.begin() + 2, diffLines.end(), [](const std::string& line) {
                    return line.starts_with('-') || line.starts_with('+');
                  }));
    EXPECT_EQ(changes, shortestEditLength(oldLines, newLines)) << diff;
    if (havePatch && !diff.empty()) {
      EXPECT_EQ(patched(oldLines, diff), fileOf(newLines)) << diff;
    }
  }
  if (!havePatch)
    GTEST_SKIP() << "no /usr/bin/patch (none on Windows): only the lengths were checked";
}

}  // namespace
}  // namespace ormiva
