/*
 * Checks that a change made through ShellEnvironmentFile reaches its file, and that a refused or
 * failed one leaves the old contents whole. HostFixture puts a fault-injecting file system around
 * an in-memory one: tests seed and inspect the inner map, while the host goes through the wrapper,
 * which logs operations and can make them fail. One test uses the log of a successful change to
 * fail its operations one at a time. The factory test repeats a basic change on the real disk.
 */
#include "host/shell_env_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "base/new_file_naming.h"
#include "base/program_exit.h"
#include "host/host_platform.h"
#include "platform/host_files.h"
#include "platform/testing/faulty_file_system.h"
#include "platform/testing/host_files.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using platform::testing::FileOperation;

/// A host environment of `size` bytes over in-memory files holding `contents` as "env" (none
/// when `contents` is null), any of whose operations can be made to fail.
struct HostFixture {
  HostFixture(const char* contents, std::uint32_t size = 32768)
      : host(files, console, "env", size) {
    if (contents)
      memory.files["env"] = contents;
  }
  std::string file() { return memory.files.count("env") ? memory.files["env"] : "<none>"; }
  /// How often a new file was made to replace the old one.
  long replaces() const {
    return std::count_if(files.log.begin(), files.log.end(), [](const FileOperation& op) {
      return op.kind == FileOperation::CreateNew;
    });
  }
  void failOn(FileOperation::Kind kind) {
    files.shouldFail = [kind](const FileOperation& op) { return op.kind == kind; };
  }
  // Declaration order matters: files wraps memory, and host keeps references to files and console,
  // so host must be built last and destroyed first.
  platform::testing::MemoryFileSystem memory;
  platform::testing::FaultyFileSystem files{memory};
  testing::FakeConsole console;
  ShellEnvironmentFile host;
};

TEST(ShellEnvironmentFile, SetsReplacesAndRemovesInTheFile) {
  struct Case {
    const char* before;  // null: no file
    const char* name;
    const char* value;
    const char* after;
  };
  // A changed variable moves to the end of the block: with A, USR and B in the file, setting USR
  // gives A, B, USR. Names match whatever their case and are stored in upper case, and an empty
  // value removes the variable.
  const Case cases[] = {
      {nullptr, "usr", "joe", "USR=joe\n"},
      {"A=1\nUSR=old\nB=2\n", "USR", "new", "A=1\nB=2\nUSR=new\n"},
      {"A=1\nusr=old\nB=2\n", "Usr", "", "A=1\nB=2\n"},
      {"A=1", "B", "2", "A=1\nB=2\n"},
      // DOS line ends and empty lines load as the same strings; the file is written with "\n".
      {"A=1\r\n\r\n\nB=2\r\n", "C", "3", "A=1\nB=2\nC=3\n"},
  };
  for (const Case& c : cases) {
    HostFixture fixture(c.before);
    EXPECT_TRUE(fixture.host.setVariable(c.name, c.value)) << c.name << "=" << c.value;
    EXPECT_EQ(fixture.file(), c.after) << c.name << "=" << c.value;
  }
}

TEST(ShellEnvironmentFile, LeavesTheFileAloneWhenNothingChanges) {
  // Removing an absent variable from an absent file leaves both sides of setVariable's comparison
  // empty, so no file is created.
  HostFixture missing(nullptr);
  EXPECT_TRUE(missing.host.setVariable("GONE", ""));
  EXPECT_EQ(missing.file(), "<none>");
  HostFixture same("A=1\n");
  EXPECT_TRUE(same.host.setVariable("A", "1"));
  EXPECT_EQ(same.replaces(), 0);
}

TEST(ShellEnvironmentFile, FileChangesOnlyWhenTheChangeFits) {
  struct Case {
    const char* what;
    const char* before;
    std::uint32_t size;
    std::string value;
  };
  // The block holds a zero byte after each string and a final one. A=1 and B=2 take 4 bytes each
  // and C= with 20 characters takes 23, so the total is 32; one more character makes 33. In the
  // third case the file alone needs 13 + 5 + 1 = 19 bytes, over 16.
  const Case cases[] = {
      {"20 characters fit the 32-byte block", "A=1\nB=2\n", 32, std::string(20, 'x')},
      {"21 characters do not", "A=1\nB=2\n", 32, std::string(21, 'x')},
      {"contents larger than the block", "A=1234567890\nB=12\n", 16, ""},
      {"a zero byte in the value", "A=1\n", 32, std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    HostFixture fixture(c.before, c.size);
    bool fits = c.value.size() == 20;
    EXPECT_EQ(fixture.host.setVariable("C", c.value), fits) << c.what;
    EXPECT_EQ(fixture.file(), fits ? std::string(c.before) + "C=" + c.value + "\n" : c.before)
        << c.what;
  }
  HostFixture unreadable("A=1\n");
  // The injected error must differ from a missing file, which setVariable would load as an empty
  // environment and then write.
  unreadable.failOn(FileOperation::OpenRead);
  EXPECT_FALSE(unreadable.host.setVariable("B", "2"));
  EXPECT_EQ(unreadable.replaces(), 0);
}

TEST(ShellEnvironmentFile, AnyFailingStepOfTheReplacementLeavesTheOldFileWholeAndAlone) {
  HostFixture clean("A=1\n");
  ASSERT_TRUE(clean.host.setVariable("B", "2"));
  const std::size_t operations = clean.files.log.size();
  for (std::size_t n = 1; n <= operations; ++n) {
    HostFixture fixture("A=1\n");
    fixture.files.shouldFail = [n](const FileOperation& op) {
      return op.index == static_cast<int>(n);
    };
    // Both runs do the same up to the failing operation, so the clean log tells its kind; the
    // index counts from 1, the log from 0.
    const FileOperation::Kind kind = clean.files.log[n - 1].kind;
    if (kind == FileOperation::Read) {
      // A file that can't be read ends the run, as every other file does.
      EXPECT_THROW(fixture.host.setVariable("B", "2"), platform::ProgramExit);
      EXPECT_EQ(fixture.console.output,
                "Runtime error 100: can't read <env>: Input/output error\n");
    } else if (kind == FileOperation::FinalTarget || kind == FileOperation::Lock ||
               kind == FileOperation::ListFolder) {
      // The name is its own target anyway; a lock that can't be had leaves the change unlocked;
      // leftovers that can't be looked for are only not removed.
      EXPECT_TRUE(fixture.host.setVariable("B", "2"));
    } else {
      // A failed folder flush lands here too: setVariable returns false although the rename is
      // already done.
      EXPECT_FALSE(fixture.host.setVariable("B", "2")) << "operation " << n << " kind " << kind;
    }
    // Once renamed into place, the new file stays, even when its folder can't be flushed.
    const bool replaced = kind == FileOperation::SyncFolder || kind == FileOperation::FinalTarget ||
                          kind == FileOperation::Lock || kind == FileOperation::ListFolder;
    // Comparing the whole map also catches a new file left behind beside env.
    EXPECT_EQ(fixture.memory.files,
              (std::map<std::string, std::string>{{"env", replaced ? "A=1\nB=2\n" : "A=1\n"}}))
        << "operation " << n << " kind " << kind;
  }
}

TEST(ShellEnvironmentSize, RoundsUpOrFallsBackToTheDefault) {
  struct Case {
    const char* text;
    std::uint32_t size;
  };
  // 30 becomes (30 + 15) / 16 * 16 = 32. The long number overflows, from_chars takes neither a
  // minus sign for an unsigned type nor leading blanks, and 1k stops before the end of the text.
  // The first entry names Case to fix the list's element type.
  for (auto [text, size] : {Case{"", 32768},
                            {"32", 32},
                            {"30", 32},
                            {"1", 16},
                            {"32768", 32768},
                            {"32769", 32768},
                            {"99999999999999999999", 32768},
                            {"0", 32768},
                            {"-16", 32768},
                            {"1k", 32768},
                            {" 64", 32768}}) {
    EXPECT_EQ(shellEnvironmentSize(text), size) << text;
  }
}

TEST(MakeHostInterpreterEnvironment, UsesTheFileNamedByTheEnvironment) {
  testing::FakeEnvironment environment;
  const std::unique_ptr<platform::FileSystem> filesOfHost = platform::makeHostFileSystem();
  platform::FileSystem& files = *filesOfHost;
  testing::FakeConsole console;
  EXPECT_FALSE(makeHostInterpreterEnvironment(environment, files, console)->setVariable("A", "1"));

  platform::testing::TemporaryDirectory dir;
  std::string path = (dir / "env").string();
  environment.variables["ORMIVA_SHELL_ENV"] = path;
  environment.variables["ORMIVA_SHELL_ENV_SIZE"] = "30";  // 32 bytes
  auto host = makeHostInterpreterEnvironment(environment, files, console);
  // C= with 29 characters, its zero byte and the final one need 33 bytes, one too many; 28
  // characters fill the block exactly.
  EXPECT_FALSE(host->setVariable("C", std::string(29, 'x')));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(host->setVariable("C", std::string(28, 'x')));
  EXPECT_EQ(platform::testing::readFile(path), "C=" + std::string(28, 'x') + "\n");

  // The file keeps its permission bits, and nothing else is left in its folder.
  if (platform::testing::windowsHost())
    GTEST_SKIP() << "no permission bits on Windows (WindowsHost checks the attributes)";
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms(0640));
  // Removing the last variable leaves an empty file, not a deleted one. It is a full replacement,
  // so the bits checked next must have been copied to the new file.
  EXPECT_TRUE(host->setVariable("C", ""));
  EXPECT_EQ(platform::testing::readFile(path), "");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  EXPECT_EQ(console.output, "");
}

}  // namespace
}  // namespace ormiva

namespace ormiva {
namespace {

TEST(ShellEnvironmentFile, WaitsForAnotherRunsLockAndClearsLeftoversOfKilledOnes) {
  HostFixture busy("A=1\n");
  busy.memory.lockedElsewhere.insert("");
  // A second host is built for its wait of 0 seconds, so the test doesn't sit out the default
  // wait.
  ShellEnvironmentFile waiting(busy.files, busy.console, "env", 32768,
                               std::make_shared<platform::LockSet>(), 0);
  // A lock held by another run refuses the change, unlike a lock operation that fails, after which
  // the change goes ahead unlocked.
  EXPECT_FALSE(waiting.setVariable("B", "2"));
  EXPECT_EQ(busy.memory.files, (std::map<std::string, std::string>{{"env", "A=1\n"}}));

  HostFixture killed("A=1\n");
  // These are names newFileNaming gives for env, so findLeftovers recognises them; the final map
  // shows them removed and their contents ignored.
  for (int n = 0; n < 100; ++n)
    killed.memory.files[newFileNaming().name("env", n)] = "A=";
  EXPECT_TRUE(killed.host.setVariable("B", "2"));
  EXPECT_EQ(killed.memory.files, (std::map<std::string, std::string>{{"env", "A=1\nB=2\n"}}));
}

TEST(ShellEnvironmentFile, ReportsOnTheConsoleItIsHandedToAndChangesTheSameFile) {
  HostFixture fixture("A=1\n");
  testing::FakeConsole collected;
  // The copy shares the fixture's file system and path but not its console, so failOn below
  // reaches it too.
  const std::unique_ptr<InterpreterEnvironment> reporting = fixture.host.reportingTo(collected);
  ASSERT_TRUE(reporting->setVariable("B", "2"));
  EXPECT_EQ(fixture.file(), "A=1\nB=2\n");
  fixture.failOn(FileOperation::Read);
  EXPECT_THROW(reporting->setVariable("C", "3"), platform::ProgramExit);
  EXPECT_EQ(collected.output, "Runtime error 100: can't read <env>: Input/output error\n");
  EXPECT_EQ(fixture.console.output, "");
}

}  // namespace
}  // namespace ormiva
