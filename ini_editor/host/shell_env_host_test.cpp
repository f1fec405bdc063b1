/*
 * Checks HostShellEnvironment, which loads a whole file through ShellEnvFiles, edits it as a DOS
 * environment block and hands the new text back for replacement. Most tests put
 * MemoryShellEnvFiles behind that interface, so they can see the stored text, count replacements
 * and force failures. The last test goes through the factory to a real file in a temporary
 * directory.
 */
#include "host/shell_env_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "host/host_platform.h"
#include "testing/host_files.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

/// Files held in memory; `failReplace` makes every replacement fail, `unreadable` every read.
class MemoryShellEnvFiles : public ShellEnvFiles {
 public:
  std::optional<std::string> read(const std::string& path) override {
    if (unreadable)
      return std::nullopt;
    auto found = files.find(path);
    return found == files.end() ? std::string() : found->second;
  }
  bool replace(const std::string& path, std::string_view contents) override {
    // Counted before the failure check, so refused replacements count too.
    ++replaces;
    if (failReplace)
      return false;
    files[path] = contents;
    return true;
  }
  std::map<std::string, std::string> files;
  bool failReplace = false;
  bool unreadable = false;
  int replaces = 0;
};

/// A host environment of `size` bytes over in-memory files holding `contents` as "env" (none
/// when `contents` is null).
struct HostFixture {
  HostFixture(const char* contents, std::uint32_t size = 32768) {
    auto owned = std::make_unique<MemoryShellEnvFiles>();
    // The host takes ownership of the files, so the plain pointer must be taken before the move.
    // It stays valid as long as host lives.
    files = owned.get();
    if (contents)
      files->files["env"] = contents;
    host = std::make_unique<HostShellEnvironment>(std::move(owned), "env", size);
  }
  std::string file() { return files->files.count("env") ? files->files["env"] : "<none>"; }
  MemoryShellEnvFiles* files;
  std::unique_ptr<HostShellEnvironment> host;
};

TEST(HostShellEnvironment, SetsReplacesAndRemovesInTheFile) {
  struct Case {
    const char* before;  // null: no file
    const char* name;
    const char* value;
    const char* after;
  };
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
    EXPECT_TRUE(fixture.host->setVariable(c.name, c.value)) << c.name << "=" << c.value;
    EXPECT_EQ(fixture.file(), c.after) << c.name << "=" << c.value;
  }
}

TEST(HostShellEnvironment, LeavesTheFileAloneWhenNothingChanges) {
  HostFixture missing(nullptr);
  EXPECT_TRUE(missing.host->setVariable("GONE", ""));
  EXPECT_EQ(missing.file(), "<none>");
  // The new text is compared with the file's raw bytes, so the line end in the seed matters: "A=1"
  // without it would be rewritten as "A=1\n" although no variable changes.
  HostFixture same("A=1\n");
  EXPECT_TRUE(same.host->setVariable("A", "1"));
  EXPECT_EQ(same.files->replaces, 0);
}

TEST(HostShellEnvironment, FileChangesOnlyWhenTheChangeFits) {
  struct Case {
    const char* what;
    const char* before;
    std::uint32_t size;
    std::string value;
  };
  // With zero bytes counted, A=1 and B=2 take 4 + 4, C= with 20 characters 23 and the final zero
  // 1, which is 32 in all. The zero byte in the last case is refused before the file is read.
  const Case cases[] = {
      {"20 characters fit the 32-byte block", "A=1\nB=2\n", 32, std::string(20, 'x')},
      {"21 characters do not", "A=1\nB=2\n", 32, std::string(21, 'x')},
      {"contents larger than the block", "A=1234567890\nB=12\n", 16, ""},
      {"a zero byte in the value", "A=1\n", 32, std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    HostFixture fixture(c.before, c.size);
    bool fits = c.value.size() == 20;
    EXPECT_EQ(fixture.host->setVariable("C", c.value), fits) << c.what;
    EXPECT_EQ(fixture.file(), fits ? std::string(c.before) + "C=" + c.value + "\n" : c.before)
        << c.what;
  }
  HostFixture unwritable("A=1\n");
  // The edit itself succeeds here, so the false result comes from replace alone.
  unwritable.files->failReplace = true;
  EXPECT_FALSE(unwritable.host->setVariable("B", "2"));
  HostFixture unreadable("A=1\n");
  // A failed read ends the change before any replacement; taken as an empty file, it would cost
  // the old variables.
  unreadable.files->unreadable = true;
  EXPECT_FALSE(unreadable.host->setVariable("B", "2"));
  EXPECT_EQ(unreadable.files->replaces, 0);
}

TEST(ShellEnvironmentSize, RoundsUpOrFallsBackToTheDefault) {
  struct Case {
    const char* text;
    std::uint32_t size;
  };
  // Sizes round up to whole 16-byte paragraphs, so 1 gives 16 and 30 gives 32. Text that isn't a
  // plain number from 1 to 32768 gives 32768, even when it starts with digits, as 1k does.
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
  EXPECT_FALSE(makeHostInterpreterEnvironment(environment)->setVariable("A", "1"));

  testing::TemporaryDirectory dir;
  std::string path = (dir / "env").string();
  environment.variables["ORMIVA_SHELL_ENV"] = path;
  environment.variables["ORMIVA_SHELL_ENV_SIZE"] = "30";  // 32 bytes
  auto host = makeHostInterpreterEnvironment(environment);
  // 2 + 29 characters and two zero bytes make 33, one over the 32-byte block, and the refused
  // change must not create the file.
  EXPECT_FALSE(host->setVariable("C", std::string(29, 'x')));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(host->setVariable("C", std::string(28, 'x')));
  EXPECT_EQ(testing::readFile(path), "C=" + std::string(28, 'x') + "\n");
}

}  // namespace
}  // namespace ormiva
