// Makes each file operation of a run fail in turn and checks that the run ends with its message or
// a one-line run-time error, and that no INI file ever loses its content.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/program_exit.h"
#include "front_end/backup_name.h"
#include "front_end/program.h"
#include "testing/faulty_file_system.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using Files = std::map<std::string, std::string>;
using testing::FileOperation;

/// A run of ormiva on memory files, with the file system failing where the test says.
struct Scenario {
  Files files;
  std::vector<std::string> args;
  std::vector<std::string> iniNames;  ///< the INI files whose content must never be lost
};

struct Outcome {
  int exitCode;
  std::string output;
  Files files;
  std::vector<FileOperation> log;
  std::vector<FileOperation> faults;
};

Outcome run(const Scenario& scenario, int failAt, std::size_t diskSpace = std::size_t(-1)) {
  testing::FakePlatform platform;
  platform.files.files = scenario.files;
  testing::FaultyFileSystem files(platform.files);
  files.diskSpace = diskSpace;
  files.shouldFail = [failAt](const FileOperation& op) { return op.index == failAt; };
  Runtime runtime{platform.console,    platform.environment,    files,
                  platform.membership, platform.shellVariables, {}};
  int code = runOrmiva(runtime, scenario.args);
  return {code, platform.console.output, platform.files.files, files.log, files.faults};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    result.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return result;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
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

    for (const std::string& ini : scenario.iniNames) {
      const std::string& original = scenario.files.at(ini);
      auto kept = [&](const std::string& name) {
        auto found = failed.files.find(name);
        return found != failed.files.end() && found->second == original;
      };
      EXPECT_TRUE(kept(ini) || kept(backupName(ini))) << ini << " lost its content at " << label;
    }
    if (failed.exitCode == 0) {
      // A failed look whether a file is there (or at a folder's names, for a DOS name in another
      // letter case) may only say what was so anyway.
      EXPECT_TRUE(fault.kind == FileOperation::CanOpenReadWrite ||
                  fault.kind == FileOperation::Exists || fault.kind == FileOperation::ListFolder)
          << label;
      EXPECT_EQ(failed.files, clean.files) << label;
      EXPECT_EQ(failed.output, clean.output) << label;
      continue;
    }
    // The run ends where it failed.
    for (const FileOperation& op : failed.log) {
      if (op.index > n) {
        EXPECT_TRUE(op.kind != FileOperation::Create && op.kind != FileOperation::Remove &&
                    op.kind != FileOperation::Write)
            << "file changed after the failure at " << label;
      }
    }

    const std::vector<std::string> printed = lines(failed.output);
    const std::string last = printed.empty() ? "" : printed.back();
    if (startsWith(last, "Runtime error ")) {
      EXPECT_TRUE(failed.exitCode == kDiskReadError || failed.exitCode == kDiskWriteError) << label;
      EXPECT_TRUE(startsWith(last, "Runtime error " + std::to_string(failed.exitCode) + ": "))
          << last;
      EXPECT_NE(last.find("<" + fault.name + ">"), std::string::npos) << last;
    } else {
      EXPECT_EQ(failed.exitCode, 1) << label << ": " << failed.output;
      if (silent) {
        EXPECT_EQ(failed.output, clean.output) << label;
      } else {
        EXPECT_TRUE(startsWith(last, "**** ERROR **** ")) << label << ": " << failed.output;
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

TEST(FaultInjection, DiskFullInTheMiddleOfALargeFile) {
  const Scenario scenario{
      {{"WIN.INI", largeIni(1024 * 1024)}, {"A.CMD", kCmd}}, {"WIN.INI", "A.CMD"}, {"WIN.INI"}};
  const Outcome clean = run(scenario, 0);
  ASSERT_EQ(clean.exitCode, 0);
  const std::string& complete = clean.files.at("WIN.INI");
  const std::size_t space = complete.size() / 2;

  const Outcome full = run(scenario, 0, space);
  EXPECT_EQ(full.exitCode, kDiskWriteError);
  EXPECT_EQ(lines(full.output).back(),
            "Runtime error 101: can't write <WIN.INI>: No space left on device");
  EXPECT_EQ(full.files.at("./WIN.bak"), scenario.files.at("WIN.INI"));
  // The new file holds what fitted, and only that.
  EXPECT_EQ(full.files.at("WIN.INI"), complete.substr(0, space));
  for (const FileOperation& op : full.log) {
    if (op.kind == FileOperation::Remove)
      ADD_FAILURE() << "removed " << op.name;
  }
}

}  // namespace
}  // namespace ormiva
