// Makes each file call of a run fail in turn (and the disk fill up) and checks that the run ends
// with a message, that no GRP or GRI file ever loses its content, and that the next run still
// finds the original. Kills too: a call and every one after it fail, so nothing is rolled back,
// and the next run must restore or finish what the killed one left.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "platform/testing/faulty_file_system.h"
#include "platform/testing/memory_file_system.h"
#include "tavlin_driver.h"
#include "testing/tavlin_run.h"

namespace tavlin {
namespace {

using platform::testing::FileOperation;
using test::Files;
using test::leftoversIn;

/// A run of tavlin on memory files.
struct Scenario {
  const char* what;
  std::vector<std::string> args;
  Files files;
  bool hardLinks = true;  ///< false: the file system has none (FAT)
};

/// How one run ended.
struct Outcome {
  int exitCode = 0;
  std::string output;
  Files files;
  std::vector<FileOperation> log;
};

/// The fault of one run: none, one failing call, or a disk that fills up. (Writes that take
/// part of their bytes, or none, are the host file system's to go on with: see writeFully.)
struct Fault {
  int at = 0;
  std::size_t diskSpace = static_cast<std::size_t>(-1);
  bool kill = false;  ///< the call `at` and every later one fail: the run was killed there
};

Outcome run(const std::vector<std::string>& args, const Files& files, const Fault& fault,
            bool hardLinks = true) {
  platform::testing::MemoryFileSystem memory;
  memory.files = files;
  memory.chunk = 256;  // several reads a file
  memory.hardLinks = hardLinks;
  platform::testing::FaultyFileSystem faulty(memory);
  faulty.shouldFail = [fault](const FileOperation& operation) {
    return fault.kill ? fault.at != 0 && operation.index >= fault.at : operation.index == fault.at;
  };
  faulty.diskSpace = fault.diskSpace;
  std::ostringstream console;
  Outcome outcome;
  try {
    runTavlin(args, faulty, [] { return std::tm{}; }, console, {});
  } catch (const ProgramExit& exit) {
    outcome.exitCode = exit.code;
  }
  outcome.output = console.str();
  outcome.files = memory.files;
  outcome.log = faulty.log;
  return outcome;
}

std::string lastLine(const std::string& output) {
  const std::size_t end = output.ends_with('\n') ? output.size() - 1 : output.size();
  const std::size_t start = output.rfind('\n', end == 0 ? 0 : end - 1);
  return output.substr(start == std::string::npos || end == 0 ? 0 : start + 1, end - start - 1);
}

/// Where a file's content may lie after a failed run: under its name, or for a group its backup.
bool keptWhole(const Files& after, const std::string& name, const std::string& content) {
  std::string backup = name;
  backup.back() = 'b';
  for (const std::string& where : {name, backup}) {
    const auto found = after.find(where);
    if (found != after.end() && found->second == content &&
        (where == name || name.ends_with(".grp"))) {
      return true;
    }
  }
  return false;
}

void checkEveryFault(const Scenario& scenario) {
  const Outcome clean = run(scenario.args, scenario.files, {}, scenario.hardLinks);
  ASSERT_EQ(clean.exitCode, 0) << scenario.what << ": " << clean.output;
  const std::string written = scenario.args[0] == "/d" ? "a.gri" : "a.grp";
  const std::size_t size = clean.files.at(written).size();
  ASSERT_GT(size, 512u) << scenario.what;  // so that writing it takes several calls

  std::vector<Fault> faults;
  for (int n = 1; n <= static_cast<int>(clean.log.size()); ++n) {
    faults.push_back({n});
  }
  for (const std::size_t space : {std::size_t{0}, size / 2, size - 1}) {
    faults.push_back({0, space});
  }

  for (const Fault& fault : faults) {
    const Outcome failed = run(scenario.args, scenario.files, fault, scenario.hardLinks);
    std::string label = std::string(scenario.what) + ", ";
    if (fault.at == 0) {
      label += "disk space " + std::to_string(fault.diskSpace);
    } else {
      const FileOperation& call = failed.log.at(static_cast<std::size_t>(fault.at) - 1);
      label += "call " + std::to_string(fault.at) + " (kind " + std::to_string(call.kind) + " on " +
               call.name + ")";
    }
    if (failed.exitCode == 0) {
      EXPECT_EQ(failed.files, clean.files) << label;
      EXPECT_EQ(failed.output, clean.output) << label;
      continue;
    }
    const std::string message = lastLine(failed.output);
    EXPECT_TRUE(message.starts_with("Can't ") ||
                message == "Inputfile error reading GRP Header")  // a header that cannot be read
        << label << ": " << failed.output;
    // Only the flush of the folder comes after the new file has taken its name: then the run
    // reports the failure with the fault-free result in place.
    const bool afterTheRename =
        fault.at != 0 &&
        failed.log.at(static_cast<std::size_t>(fault.at) - 1).kind == FileOperation::SyncFolder &&
        failed.files == clean.files;
    for (const auto& [name, content] : scenario.files) {
      EXPECT_TRUE(afterTheRename || keptWhole(failed.files, name, content))
          << name << " lost its content at " << label;
    }
    for (const auto& [name, content] : failed.files) {
      EXPECT_TRUE(scenario.files.contains(name) || clean.files.contains(name))
          << name << " left behind at " << label;
    }
    // The next run finds the original and writes what a run without the fault writes.
    const Outcome next = run(scenario.args, failed.files, {}, scenario.hardLinks);
    EXPECT_EQ(next.exitCode, 0) << label << ": " << next.output;
    EXPECT_EQ(next.files, clean.files) << label;
  }
}

/// Kills the run at each of its calls in turn: the original is never lost (under its name, as
/// its backup, or replaced whole by the new content), and the next run restores or finishes what
/// was left, so it ends as a run without the kill, the icons of the old group kept. Then runs
/// killed one after the other, each at another call, leave at most one leftover between them.
void checkEveryKill(const Scenario& scenario) {
  const Outcome clean = run(scenario.args, scenario.files, {}, scenario.hardLinks);
  ASSERT_EQ(clean.exitCode, 0) << scenario.what << ": " << clean.output;
  const std::string written = scenario.args[0] == "/d" ? "a.gri" : "a.grp";
  const int calls = static_cast<int>(clean.log.size());
  for (int at = 1; at <= calls; ++at) {
    const std::string label =
        std::string(scenario.what) + ", killed at call " + std::to_string(at) + " (kind " +
        std::to_string(clean.log.at(static_cast<std::size_t>(at) - 1).kind) + ")";
    const Outcome left =
        run(scenario.args, scenario.files, {.at = at, .kill = true}, scenario.hardLinks);
    for (const auto& [name, content] : scenario.files) {
      const auto now = left.files.find(name);
      EXPECT_TRUE(
          keptWhole(left.files, name, content) ||
          (name == written && now != left.files.end() && now->second == clean.files.at(written)))
          << name << " lost at " << label;
    }
    EXPECT_LE(leftoversIn(left.files), 1u) << label;
    const Outcome next = run(scenario.args, left.files, {}, scenario.hardLinks);
    EXPECT_EQ(next.exitCode, 0) << label << ": " << next.output;
    EXPECT_EQ(next.files, clean.files) << label;
  }

  Files files = scenario.files;
  for (int kill = 0; kill < 100; ++kill) {
    files =
        run(scenario.args, files, {.at = 1 + (kill * 7) % calls, .kill = true}, scenario.hardLinks)
            .files;
    ASSERT_LE(leftoversIn(files), 1u) << scenario.what << ", after " << kill + 1 << " kills";
  }
  const Outcome last = run(scenario.args, files, {}, scenario.hardLinks);
  EXPECT_EQ(last.exitCode, 0) << scenario.what << ": " << last.output;
  EXPECT_EQ(last.files, clean.files) << scenario.what << ", after 100 kills";
}

/// A real group and its GRI text, as tavlin writes it.
struct Sample {
  std::string grp =
      test::readBytes(std::filesystem::path(TAVLIN_SAMPLES) / "win31igdrv" / "ACCESSOR.GRP");
  std::string gri = run({"/d", "s.grp", "s.gri"}, {{"s.grp", grp}}, {}).files.at("s.gri");
};

TEST(FaultInjection, DecompilingOverAnExistingGriFile) {
  const Sample sample;
  checkEveryFault(
      {"/d", {"/d", "a.grp", "a.gri"}, {{"a.grp", sample.grp}, {"a.gri", "[old]\r\n"}}});
}

TEST(FaultInjection, CreatingOverAGroupWithoutBackup) {
  const Sample sample;
  checkEveryFault(
      {"/c", {"/c", "a.grp", "a.gri"}, {{"a.grp", "old group"}, {"a.gri", sample.gri}}});
}

TEST(FaultInjection, CreatingWithoutHardLinks) {
  const Sample sample;
  checkEveryFault({"/c without hard links",
                   {"/c", "a.grp", "a.gri"},
                   {{"a.grp", "old group"}, {"a.gri", sample.gri}},
                   false});
}

TEST(FaultInjection, KilledDecompilingOverAnExistingGriFile) {
  const Sample sample;
  checkEveryKill({"/d", {"/d", "a.grp", "a.gri"}, {{"a.grp", sample.grp}, {"a.gri", "[old]\r\n"}}});
}

TEST(FaultInjection, KilledCreatingOverAGroupWithIcons) {
  const Sample sample;
  for (const bool hardLinks : {true, false}) {
    checkEveryKill({hardLinks ? "/c" : "/c without hard links",
                    {"/c", "a.grp", "a.gri"},
                    {{"a.grp", sample.grp}, {"a.gri", sample.gri}},
                    hardLinks});
  }
}

TEST(FaultInjection, KilledCreatingBesideAnOlderBackup) {
  const Sample sample;
  checkEveryKill({"/c with a backup",
                  {"/c", "a.grp", "a.gri"},
                  {{"a.grp", sample.grp}, {"a.grb", "oldest group"}, {"a.gri", sample.gri}}});
}

TEST(FaultInjection, CreatingOverAGroupWithAnOlderBackup) {
  const Sample sample;
  checkEveryFault({"/c with a backup",
                   {"/c", "a.grp", "a.gri"},
                   {{"a.grp", "old group"}, {"a.grb", "oldest group"}, {"a.gri", sample.gri}}});
}

}  // namespace
}  // namespace tavlin
