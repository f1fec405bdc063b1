#pragma once
// Test helper: runs the real tavlin executable in a temporary folder and looks at its files.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/host_files.h"

namespace tavlin::test {

using platform::testing::FileOwner;
using platform::testing::giveTo;
using platform::testing::ownerOf;
using platform::testing::runningAsRoot;
using platform::testing::TemporaryDirectory;
using platform::testing::windowsHost;

/// Names of the files in `folder`, sorted.
inline std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// Same, for a temporary folder.
inline std::vector<std::string> filesIn(const TemporaryDirectory& dir) {
  return filesIn(dir.path());
}

/// Whole content of a file as bytes; empty when it cannot be read.
inline std::string readBytes(const std::filesystem::path& path) {
  return platform::testing::readFile(path);
}

/// Writes `bytes` as the whole content of `path`.
inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  platform::testing::writeFile(path, std::string(bytes));
}

/// Same, from a byte vector.
inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  writeBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

/// Lines of a CR LF text without their line ends.
inline std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

/// `parts` one after the other. Tests build long texts this way: g++ 12 at -O3 warns, wrongly, on
/// `"text" + std::string(...)`.
inline std::string concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) {
    text += part;
  }
  return text;
}

/// Number of places where `needle` begins in `text`, overlapping ones included.
inline std::size_t countOf(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + 1)) {
    ++count;
  }
  return count;
}

/// Files by name with their content, as a test holds a folder's.
using Files = std::map<std::string, std::string>;

/// How many of `files` are new files of tavlin's, left by runs that were killed.
inline std::size_t leftoversIn(const Files& files) {
  return static_cast<std::size_t>(std::ranges::count_if(
      files, [](const auto& file) { return file.first.find(".tavlin-new") != std::string::npos; }));
}

/// What a run of tavlin showed and how it ended.
struct RunResult {
  int exitCode = -1;      ///< exit code, or -1 when killed by a signal
  std::string output;     ///< everything written to standard output (see RunSetup; line ends
                          ///< as "\n")
  std::string rawOutput;  ///< standard output byte for byte as written
  double seconds = 0;     ///< wall-clock time of the run
};

/// The user id a test run takes when it must not be root (root may write any folder).
inline constexpr unsigned kUnprivilegedId = 65534;

/// How the child process of a run is set up besides its folder (a run as another user or on
/// /dev/full on POSIX hosts only).
struct RunSetup {
  bool unprivileged = false;  ///< run as kUnprivilegedId when the tests run as root
  bool consoleFull = false;   ///< standard output on /dev/full; RunResult::output is then stderr
  std::vector<std::string> environment{};  ///< NAME=value entries set on top of this environment
};

/// Runs the tavlin executable with `args` in the folder `dir`; a non-zero `addressSpaceLimit`
/// caps its memory, so growing past it makes an allocation fail. On Windows the output has its
/// CR LF line ends turned to "\n", as the tests expect them.
inline RunResult runTavlin(const std::filesystem::path& dir, const std::vector<std::string>& args,
                           std::size_t addressSpaceLimit = 0, RunSetup setup = {}) {
  if ((setup.unprivileged || setup.consoleFull) && windowsHost()) {
    throw std::logic_error("a run as another user or on /dev/full needs a POSIX host");
  }
  platform::testing::ProcessSetup process;
  process.environment = setup.environment;
  process.inheritEnvironment = true;
  process.outputFile = setup.consoleFull ? "/dev/full" : "";
  process.user = setup.unprivileged && runningAsRoot() ? static_cast<int>(kUnprivilegedId) : -1;
  process.addressSpaceLimit = addressSpaceLimit;
  platform::testing::ProcessResult run =
      platform::testing::runProcess(TAVLIN_BINARY, args, dir, process);
  RunResult result;
  result.exitCode = run.exitCode > 128 ? -1 : run.exitCode;  // ended by a signal
  result.output = setup.consoleFull ? std::move(run.err) : std::move(run.out);
  result.rawOutput = setup.consoleFull ? result.output : std::move(run.rawOut);
  result.seconds = run.seconds;
  return result;
}

/// The banner line every run with a regular command line begins with.
inline const std::string kBanner = "Tavlin  V1.02 1994.11.22\n";
/// The usage line.
inline const std::string kUsage = "Usage: tavlin [/c|/d] [/s] <GRP-File> <GRI-File>\n";

}  // namespace tavlin::test
