// Makes each file operation of a run fail in turn and checks that the run ends with its message or
// a one-line run-time error, and that no INI file ever loses its content.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "front_end/backup_name.h"
#include "front_end/program.h"
#include "platform/testing/faulty_file_system.h"
#include "testing/test_fakes.h"
#include "testing/text_lines.h"

namespace ormiva {
namespace {

using Files = std::map<std::string, std::string>;
using platform::testing::FileOperation;
using testing::lines;

/// A run of ormiva on memory files, with the file system failing where the test says.
struct Scenario {
  Files files;
  std::vector<std::string> args;
  std::vector<std::string> iniNames;  ///< the INI files whose content must never be lost
  /// Files found on the host under another spelling than the one written: messages name them
  /// as written.
  std::map<std::string, std::string> writtenAs{};
};

struct Outcome {
  int exitCode;
  std::string output;
  Files files;
  std::vector<FileOperation> log;
  std::vector<FileOperation> faults;
};

Outcome run(const Scenario& scenario, const Files& files, int failAt,
            std::size_t diskSpace = std::size_t(-1), bool killed = false, bool hardLinks = true) {
  testing::FakePlatform platform;
  platform.files.files = files;
  platform.files.hardLinks = hardLinks;
  platform::testing::FaultyFileSystem faulty(platform.files);
  faulty.diskSpace = diskSpace;
  faulty.killed = killed;
  faulty.shouldFail = [failAt](const FileOperation& op) { return op.index == failAt; };
  Runtime runtime = platform.runtimeOver(faulty);
  int code = runOrmiva(runtime, scenario.args);
  return {code, platform.console.output, platform.files.files, faulty.log, faulty.faults};
}

Outcome run(const Scenario& scenario, int failAt, std::size_t diskSpace = std::size_t(-1)) {
  return run(scenario, scenario.files, failAt, diskSpace);
}

bool isNewFileName(const std::string& name) {
  return name.find(".ormiva-new") != std::string::npos;
}

/// True when `files` has file `name` and it holds `content`.
bool holds(const Files& files, const std::string& name, const std::string& content) {
  const auto found = files.find(name);
  return found != files.end() && found->second == content;
}

/// An INI text of about `size` bytes in a few sections, so that reading and writing it takes
/// several buffers.
std::string largeIni(std::size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; ++line) {
    if (line % 5000 == 0)
      text += "[Section" + std::to_string(line / 5000) + "]\r\n";
    text += "Key" + std::to_string(line) + "=some value of line " + std::to_string(line) + "\r\n";
  }
  return text;
}

const char kCmd[] =
    "; a bit of everything\r\n"
    "+[Section0]Key3=changed\r\n"
    "-[Section1]Key5001\r\n"
    "r[]value=VALUE\r\n"
    "+[New]added=1\r\n";

void checkEveryFailure(const Scenario& scenario, bool silent) {
  const Outcome clean = run(scenario, 0);
  ASSERT_EQ(clean.exitCode, 0) << clean.output;
  ASSERT_GT(clean.log.size(), 5u);
  for (int n = 1; n <= static_cast<int>(clean.log.size()); ++n) {
    const Outcome failed = run(scenario, n);
    ASSERT_EQ(failed.faults.size(), 1u) << n;
    const FileOperation& fault = failed.faults[0];
    const std::string label = "operation " + std::to_string(n) + " (kind " +
                              std::to_string(fault.kind) + " on " + fault.name + ")";

    // Every INI file is as it was, or as the fault-free run left it (a pair of a batch that was
    // done before the failure); no new file is left under a name of its own.
    for (const std::string& ini : scenario.iniNames) {
      const std::string& original = scenario.files.at(ini);
      EXPECT_TRUE(holds(failed.files, ini, original) ||
                  (holds(failed.files, ini, clean.files.at(ini)) &&
                   holds(failed.files, backupName(ini), original)))
          << ini << " is not as before at " << label;
    }
    if (failed.exitCode == 0) {
      // A failed look at a file (whether it is there, a folder's names for a DOS name in another
      // letter case, where a link leads) may only say what was so anyway.
      // A lock that can't be had at all leaves the run unlocked, as before there were any.
      EXPECT_TRUE(fault.kind == FileOperation::CanOpenReadWrite ||
                  fault.kind == FileOperation::Exists || fault.kind == FileOperation::ListFolder ||
                  fault.kind == FileOperation::FinalTarget || fault.kind == FileOperation::Lock)
          << label;
      EXPECT_EQ(failed.files, clean.files) << label;
      EXPECT_EQ(failed.output, clean.output) << label;
      continue;
    }
    // The run ends where it failed: afterwards nothing is written or created, and only the
    // roll-back removes a file: its new file (already in place of its INI file, or not yet), or
    // the backup it made as a second name of the INI file.
    std::vector<std::string> newFiles;
    for (const FileOperation& op : failed.log) {
      if (op.kind == FileOperation::CreateNew)
        newFiles.push_back(op.name.substr(0, op.name.find(".ormiva-new")));
      if (op.kind == FileOperation::Link && op.index < n)
        newFiles.push_back(backupName(op.name));
    }
    for (const FileOperation& op : failed.log) {
      if (op.index <= n)
        continue;
      const bool inPlace = std::count(newFiles.begin(), newFiles.end(), op.name) > 0;
      EXPECT_TRUE(op.kind != FileOperation::Create && op.kind != FileOperation::CreateNew &&
                  op.kind != FileOperation::Write &&
                  (op.kind != FileOperation::Remove || isNewFileName(op.name) || inPlace))
          << "operation " << op.kind << " on " << op.name << " after the failure at " << label;
    }
    // No partial file is left: a file that was not there before is one the fault-free run makes
    // too (a pair done before the failure), with the same content; or the new file whose removal
    // failed, under its own name, which no run takes for anything.
    for (const auto& [name, content] : failed.files) {
      const bool notRemoved = fault.kind == FileOperation::Remove && fault.name == name;
      if (!scenario.files.count(name) && !(notRemoved && isNewFileName(name))) {
        EXPECT_TRUE(holds(clean.files, name, content)) << name << " left at " << label;
      }
    }
    // A run after the failed one finds every INI file that the failure left as it was, and
    // edits it (and turns its backup, or leaves an unchanged one) as a fault-free run does.
    const Outcome next = run(scenario, failed.files, 0);
    EXPECT_EQ(next.exitCode, 0) << "the run after " << label << ": " << next.output;
    for (const std::string& ini : scenario.iniNames) {
      const std::string backup = backupName(ini);
      if (holds(failed.files, ini, scenario.files.at(ini))) {
        EXPECT_EQ(next.files.at(ini), clean.files.at(ini)) << ini << " after " << label;
        EXPECT_EQ(next.files.count(backup), clean.files.count(backup)) << ini << " after " << label;
        if (clean.files.count(backup)) {
          EXPECT_EQ(next.files.at(backup), clean.files.at(backup)) << ini << " after " << label;
        }
      }
    }

    const std::vector<std::string> printed = lines(failed.output);
    const std::string last = printed.empty() ? "" : printed.back();
    if (last.starts_with("Runtime error ")) {
      EXPECT_TRUE(failed.exitCode == kDiskReadError || failed.exitCode == kDiskWriteError) << label;
      EXPECT_TRUE(last.starts_with("Runtime error " + std::to_string(failed.exitCode) + ": "))
          << last;
      // A new file is named as the INI file it becomes.
      std::string named = isNewFileName(fault.name)
                              ? fault.name.substr(0, fault.name.find(".ormiva-new"))
                              : fault.name;
      if (const auto written = scenario.writtenAs.find(named); written != scenario.writtenAs.end())
        named = written->second;
      EXPECT_NE(last.find("<" + named + ">"), std::string::npos) << last;
    } else {
      EXPECT_EQ(failed.exitCode, 1) << label << ": " << failed.output;
      if (silent) {
        EXPECT_EQ(failed.output, clean.output) << label;
      } else {
        EXPECT_TRUE(last.starts_with("**** ERROR **** ")) << label << ": " << failed.output;
      }
    }
  }
}

TEST(FaultInjection, SinglePairWithOldBackup) {
  const Scenario scenario{
      {{"WIN.INI", largeIni(200 * 1024)}, {"./WIN.bak", "[old]\r\n"}, {"A.CMD", kCmd}},
      {"WIN.INI", "A.CMD"},
      {"WIN.INI"}};
  checkEveryFailure(scenario, false);
}

TEST(FaultInjection, SinglePairFoundInAnotherLetterCase) {
  const Scenario scenario{{{"win.ini", largeIni(100 * 1024)}, {"A.CMD", kCmd}},
                          {"WIN.INI", "A.CMD"},
                          {"win.ini"},
                          {{"win.ini", "WIN.INI"}}};
  checkEveryFailure(scenario, false);
}

TEST(FaultInjection, SilentSinglePair) {
  const Scenario scenario{{{"WIN.INI", largeIni(100 * 1024)}, {"A.CMD", kCmd}},
                          {"/s", "WIN.INI", "A.CMD"},
                          {"WIN.INI"}};
  checkEveryFailure(scenario, true);
}

TEST(FaultInjection, CreatingMissingFile) {
  const Scenario scenario{
      {{"A.CMD", kCmd}, {"OTHER.INI", "[keep]\r\n"}}, {"/n", "NEW.INI", "A.CMD"}, {"OTHER.INI"}};
  checkEveryFailure(scenario, false);
}

TEST(FaultInjection, BatchOfThreePairs) {
  const Scenario scenario{{{"LOGIN.ICM",
                            "; pairs\r\nONE.INI A.CMD\r\nTWO.INI A.CMD\r\n"
                            "THREE.INI A.CMD\r\n"},
                           {"ONE.INI", largeIni(70 * 1024)},
                           {"TWO.INI", "[Section0]\r\nKey3=x\r\n"},
                           {"THREE.INI", "[Section1]\r\nKey5001=y\r\n"},
                           {"A.CMD", kCmd}},
                          {"/c", "LOGIN.ICM"},
                          {"ONE.INI", "TWO.INI", "THREE.INI"}};
  checkEveryFailure(scenario, false);
}

TEST(FaultInjection, BatchCreatingAMissingFileAndLookingAtKeys) {
  const Scenario scenario{
      {{"LOGIN.ICM",
        "IFEXISTKEY [Section0]Key3 ONE.INI A.CMD\r\n"
        "IFEXISTKEY Key3 TWO.INI A.CMD\r\n"
        "IFNEXISTKEY Key5001 NEW.INI A.CMD\r\n"},
       {"ONE.INI", "[Section0]\r\nKey3=x\r\n"},
       {"TWO.INI", "[s]\r\nk=1\r\n"},
       {"A.CMD", "IFEXISTKEY [Section0]Key3 +[Section0]Key4=4\r\n" + std::string(kCmd)}},
      {"/n", "/c", "LOGIN.ICM"},
      {"ONE.INI", "TWO.INI"}};
  checkEveryFailure(scenario, false);
}

TEST(FaultInjection, BatchSkippingAnUnchangedFileAndPrintingTheDiff) {
  const Scenario scenario{{{"LOGIN.ICM", "ONE.INI SAME.CMD\r\nTWO.INI A.CMD\r\n"},
                           {"ONE.INI", "[Section0]\r\nKey3=changed\r\n"},
                           {"./ONE.bak", "[old]\r\n"},
                           {"TWO.INI", largeIni(70 * 1024)},
                           {"./TWO.bak", "[old]\r\n"},
                           {"SAME.CMD", "+[Section0]Key3=changed\r\n"},
                           {"A.CMD", kCmd}},
                          {"--skip-unchanged", "--diff", "/v", "/c", "LOGIN.ICM"},
                          {"ONE.INI", "TWO.INI"}};
  checkEveryFailure(scenario, false);
}

/// The state a run killed after moving WIN.INI to its backup leaves, and that run's CMD file.
const char kOriginal[] = "[Section0]\r\nKey3=x\r\n";
const char kRestoreCmd[] = "+[Section0]Key3=changed\r\n+[New]added=1\r\n";
const char kRestoring[] = "Restoring <WIN.INI> from <./WIN.bak> left by an interrupted run\n";

TEST(InterruptedRun, ItsBackupIsRestoredOnlyWithANewFileOfOrmivaBesideIt) {
  struct Case {
    const char* label;
    std::vector<std::string> options;
    Files leftovers;  ///< beside the backup of the missing WIN.INI
    bool hasBackup;
    bool restored;     ///< else the run is exactly as with no leftover at all
    bool ours = true;  ///< the leftovers are ormiva's for WIN.INI: removed, restored or not
  };
  const Case cases[] = {
      {"/n after a kill", {"/v", "/n"}, {{"WIN.INI.ormiva-new", "[Sec"}}, true, true},
      {"numbered leftovers",
       {"/v"},
       {{"WIN.INI.ormiva-new", ""}, {"WIN.INI.ormiva-new7", "["}},
       true,
       true},
      {"only a numbered one", {"/v", "/n"}, {{"WIN.INI.ormiva-new99", ""}}, true, true},
      {"not verbose", {"/n"}, {{"WIN.INI.ormiva-new", ""}}, true, true},
      {"skipping unchanged",
       {"--skip-unchanged", "/v", "/n"},
       {{"WIN.INI.ormiva-new", ""}},
       true,
       true},
      {"dry run", {"--dry-run", "/v", "/n"}, {{"WIN.INI.ormiva-new", ""}}, true, true},
      {"no leftover, /n", {"/v", "/n"}, {}, true, false},
      {"no leftover", {"/v"}, {}, true, false},
      {"no leftover, dry run", {"--dry-run", "/v", "/n"}, {}, true, false},
      {"a name not of ormiva", {"/v", "/n"}, {{"WIN.INI.ormiva-newer", ""}}, true, false, false},
      {"beyond its numbers", {"/v", "/n"}, {{"WIN.INI.ormiva-new100", ""}}, true, false, false},
      {"another file's leftover",
       {"/v", "/n"},
       {{"SYSTEM.INI.ormiva-new", ""}},
       true,
       false,
       false},
      {"leftover without backup", {"/v", "/n"}, {{"WIN.INI.ormiva-new", ""}}, false, false},
  };
  for (const Case& c : cases) {
    Files before = c.leftovers;
    before["A.CMD"] = kRestoreCmd;
    if (c.hasBackup)
      before["./WIN.bak"] = kOriginal;
    Scenario scenario{before, c.options, {}};
    scenario.args.insert(scenario.args.end(), {"WIN.INI", "A.CMD"});
    const bool dryRun = c.options.front() == "--dry-run";
    const Outcome outcome = run(scenario, 0);

    // Restored, the run is the run on the original with no leftover; else the run with no
    // leftover, which stays where it is.
    Files expectedBefore = before;
    if (c.restored) {
      expectedBefore = {{"A.CMD", kRestoreCmd}, {"WIN.INI", kOriginal}};
    } else {
      for (const auto& leftover : c.leftovers)
        expectedBefore.erase(leftover.first);
    }
    const Outcome expected = run(scenario, expectedBefore, 0);
    const bool verbose = std::count(c.options.begin(), c.options.end(), "/v") > 0;
    EXPECT_EQ(outcome.exitCode, expected.exitCode) << c.label;
    // Said after the banner, before anything of the pair.
    std::string output = expected.output;
    if (c.restored && verbose)
      output.insert(output.find('\n') + 1, kRestoring);
    EXPECT_EQ(outcome.output, output) << c.label;
    Files after = expected.files;
    if (!c.ours)
      after.insert(c.leftovers.begin(), c.leftovers.end());
    EXPECT_EQ(outcome.files, dryRun ? before : after) << c.label;
  }
}

TEST(InterruptedRun, EveryFailureOfTheRestoringRunKeepsTheOriginal) {
  const Scenario scenario{{{"./WIN.bak", largeIni(40 * 1024)},
                           {"WIN.INI.ormiva-new", "[Sec"},
                           {"WIN.INI.ormiva-new1", ""},
                           {"A.CMD", kCmd}},
                          {"/v", "/n", "WIN.INI", "A.CMD"},
                          {}};
  const std::string& original = scenario.files.at("./WIN.bak");
  const Outcome clean = run(scenario, 0);
  ASSERT_EQ(clean.exitCode, 0) << clean.output;
  ASSERT_EQ(clean.files.at("./WIN.bak"), original);
  ASSERT_EQ(clean.files.count("WIN.INI.ormiva-new"), 0u);
  for (int n = 1; n <= static_cast<int>(clean.log.size()); ++n) {
    const Outcome failed = run(scenario, n);
    const std::string label = "operation " + std::to_string(n);
    EXPECT_TRUE(holds(failed.files, "WIN.INI", original) ||
                holds(failed.files, "./WIN.bak", original))
        << label;
    if (failed.exitCode == 0) {
      // Done all the same (a leftover not removed is harmless), or a failed look at the files
      // made it the run it was before there was any restoring: the original stays the backup.
      const FileOperation::Kind kind = failed.faults.at(0).kind;
      EXPECT_TRUE(failed.files.at("WIN.INI") == clean.files.at("WIN.INI") ||
                  kind == FileOperation::CanOpenReadWrite || kind == FileOperation::Exists ||
                  kind == FileOperation::Rename)
          << label;
      EXPECT_TRUE(holds(failed.files, "./WIN.bak", original)) << label;
      continue;
    }
    // The run after a failed one still edits the original, as the fault-free run did.
    const Outcome next = run(scenario, failed.files, 0);
    EXPECT_EQ(next.exitCode, 0) << label << ": " << next.output;
    EXPECT_EQ(next.files.at("WIN.INI"), clean.files.at("WIN.INI")) << label;
    EXPECT_EQ(next.files.at("./WIN.bak"), original) << label;
  }
}

TEST(KilledRun, EveryStateItLeavesIsRestoredOrFinishedByTheNextRun) {
  // Killed at each file operation in turn (nothing after it reaches the files, no roll back),
  // with and without hard links: the original is never lost, and one clean run after it leaves
  // the INI file edited, its backup the original or the killed run's result, and no leftover.
  const std::vector<Scenario> scenarios = {
      {{{"WIN.INI", largeIni(20 * 1024)}, {"./WIN.bak", "[old]\r\n"}, {"A.CMD", kCmd}},
       {"WIN.INI", "A.CMD"},
       {"WIN.INI"}},
      {{{"win.ini", largeIni(20 * 1024)}, {"A.CMD", kCmd}},
       {"/n", "WIN.INI", "A.CMD"},
       {"win.ini"}},
      {{{"WIN.INI", largeIni(20 * 1024)}, {"A.CMD", kCmd}},
       {"--skip-unchanged", "WIN.INI", "A.CMD"},
       {"WIN.INI"}},
  };
  for (const Scenario& scenario : scenarios) {
    const std::string& ini = scenario.iniNames.front();
    const std::string& original = scenario.files.at(ini);
    for (const bool hardLinks : {true, false}) {
      const Outcome clean = run(scenario, scenario.files, 0, std::size_t(-1), false, hardLinks);
      ASSERT_EQ(clean.exitCode, 0) << clean.output;
      const std::string& edited = clean.files.at(ini);
      for (int n = 1; n <= static_cast<int>(clean.log.size()); ++n) {
        const std::string label = ini + " killed at operation " + std::to_string(n) +
                                  (hardLinks ? "" : " without hard links");
        const Outcome killed = run(scenario, scenario.files, n, std::size_t(-1), true, hardLinks);
        EXPECT_TRUE(holds(killed.files, ini, original) ||
                    holds(killed.files, backupName(ini), original))
            << label;
        EXPECT_TRUE(killed.files.count(ini) || holds(killed.files, backupName(ini), original))
            << label;
        const Outcome next = run(scenario, killed.files, 0, std::size_t(-1), false, hardLinks);
        EXPECT_EQ(next.exitCode, 0) << label << ": " << next.output;
        EXPECT_TRUE(holds(next.files, ini, edited)) << label;
        EXPECT_TRUE(holds(next.files, backupName(ini), original) ||
                    holds(next.files, backupName(ini), edited))
            << label;
        for (const auto& entry : next.files)
          EXPECT_FALSE(isNewFileName(entry.first)) << entry.first << " left after " << label;
      }
    }
  }
}

TEST(FaultInjection, DiskFullInTheMiddleOfALargeFile) {
  const Scenario scenario{
      {{"WIN.INI", largeIni(1024 * 1024)}, {"./WIN.bak", "[old]\r\n"}, {"A.CMD", kCmd}},
      {"WIN.INI", "A.CMD"},
      {"WIN.INI"}};
  const Outcome clean = run(scenario, 0);
  ASSERT_EQ(clean.exitCode, 0);
  const std::size_t space = clean.files.at("WIN.INI").size() / 2;

  const Outcome full = run(scenario, 0, space);
  EXPECT_EQ(full.exitCode, kDiskWriteError);
  EXPECT_EQ(lines(full.output).back(),
            "Runtime error 101: can't write <WIN.INI>: No space left on device");
  // Rolled back: the INI file as it was, no partial file under any name; the old backup stays,
  // as it goes only once the new file is complete.
  EXPECT_EQ(full.files, scenario.files);

  // With the space freed, the next run finds the original and makes it the backup.
  const Outcome next = run(scenario, full.files, 0);
  EXPECT_EQ(next.exitCode, 0);
  EXPECT_EQ(next.files, clean.files);
}

}  // namespace
}  // namespace ormiva
