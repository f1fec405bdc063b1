#include "front_end/unified_diff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/host_files.h"

namespace ormiva {
namespace {

using Lines = std::vector<std::string>;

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

/// What the system's diff prints for the two line lists.
std::string systemDiff(const Lines& oldLines, const Lines& newLines) {
  platform::testing::TemporaryDirectory scratch;
  platform::testing::writeFile(scratch / "old", fileOf(oldLines));
  platform::testing::writeFile(scratch / "new", fileOf(newLines));
  return platform::testing::runProcess(
             "/usr/bin/diff",
             {"-u", "--label", "SYSTEM.INI", "--label", "SYSTEM.INI", "old", "new"}, {}, "",
             scratch.path())
      .out;
}

TEST(UnifiedDiff, EqualLinesGiveNothing) {
  EXPECT_EQ(unifiedDiff("A.INI", {}, {}), "");
  EXPECT_EQ(unifiedDiff("A.INI", {"[a]", "x=1"}, {"[a]", "x=1"}), "");
}

TEST(UnifiedDiff, ANewFileIsOneHunkFromTheEmptyRange) {
  EXPECT_EQ(unifiedDiff("A.INI", {}, {"[a]", "x=1"}),
            "--- A.INI\n+++ A.INI\n@@ -0,0 +1,2 @@\n+[a]\n+x=1\n");
}

// Edits of files made of few distinct lines (blank lines, repeated keys) leave many ways to place
// a change; each must be the system diff's, and so must the hunks, their ranges and context.
TEST(UnifiedDiff, PrintsWhatTheSystemDiffPrints) {
  // Under Wine the Linux /usr/bin/diff is there as a file, but no Windows program.
  if (platform::testing::windowsHost() || !std::filesystem::exists("/usr/bin/diff"))
    GTEST_SKIP() << "no /usr/bin/diff (none on Windows)";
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
  ASSERT_GT(cases.back().first.size(), 100u);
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
  for (const auto& [oldLines, newLines] : cases) {
    EXPECT_EQ(unifiedDiff("SYSTEM.INI", oldLines, newLines), systemDiff(oldLines, newLines))
        << fileOf(oldLines) << "--\n"
        << fileOf(newLines);
  }
}

}  // namespace
}  // namespace ormiva
