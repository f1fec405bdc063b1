#include "front_end/key_values.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_file.h"
#include "platform/testing/faulty_file_system.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

const std::string kIni =
    "top=0\r\n"
    "[Windows]  \r\n"
    "Load = clock.exe\r\n"
    ";load=commented\r\n"
    "LOAD=\r\n"
    "[fonts]\r\n"
    "load=other section\r\n"
    "[WINDOWS]\r\n"
    "  load  =  second   \r\n"
    "load\r\n"
    ";[Old]\r\n"
    "load=in a commented section\r\n"
    "[Old] ;x\r\n"
    "load=header with a comment\r\n"
    "[Empty]\r\n";

TEST(PrintRequested, ValuesKeyLinesAndSectionNamesInFileOrder) {
  struct Case {
    const char* key;
    bool sections;
    const char* output;
    int code;
  };
  for (auto [key, sections, output, code] : {
           Case{"[windows]load", false, "clock.exe\n\nsecond\n\n", 0},
           {"[]TOP", false, "0\n", 0},
           // Not the lines after "[Old] ;x": that header names the section "[OLD] ;X".
           {"[old]load", false, "in a commented section\n", 0},
           {"[windows]run", false, "", 1},
           {"[missing]load", false, "", 1},
           // A whole section: every key line of every section of that name, as key=value.
           {"[windows]", false, "Load=clock.exe\nLOAD=\nload=second\nload=\n", 0},
           {"[]", false, "top=0\n", 0},
           {"[empty]", false, "", 1},
           {"[missing]", false, "", 1},
           // Each name once, as written between its brackets; commented headers are no sections.
           {"", true, "Windows\nfonts\nOld\nEmpty\n", 0},
       }) {
    testing::FakePlatform platform;
    platform.runtime.options.sections = sections;
    platform.files.files["WIN.INI"] = kIni;
    EXPECT_EQ(printRequested(platform.runtime, "WIN.INI", key), code) << key;
    EXPECT_EQ(platform.console.output, output) << key;
    EXPECT_EQ(platform.console.errors, "") << key;
    EXPECT_EQ(platform.files.files.size(), 1u);
  }
}

TEST(PrintRequested, AnErrorIsExitCode2WithItsMessageOnStandardErrorOnly) {
  struct Case {
    const char* env;  // DOS_DRIVES
    bool failRead;    // the second read of WIN.INI fails
    bool silent;
    const char* output;  // values printed before the error
    const char* errors;
  };
  const Case cases[] = {
      {"", false, false, "", "ormiva: can't open NONE.INI: No such file or directory\n"},
      {"", false, true, "", ""},
      {"C", false, false, "", "**** ERROR **** Invalid DOS_DRIVES entry <C>\n"},
      // A read that fails half-way: what was printed stays, the run-time error says why.
      {"", true, false, "1\n", "Runtime error 100: can't read <WIN.INI>: Input/output error\n"},
      {"", true, true, "1\n", "Runtime error 100: can't read <WIN.INI>: Input/output error\n"},
  };
  for (const Case& c : cases) {
    testing::FakePlatform platform;
    platform.files.files["WIN.INI"] =
        "[a]\r\nb=1\r\n" + std::string(kReadBufferSize + 1000, ';') + "\r\nb=2\r\n";
    platform.environment.variables["DOS_DRIVES"] = c.env;
    platform.runtime.options.silent = c.silent;
    platform::testing::FaultyFileSystem faulty(platform.files);
    int reads = 0;
    faulty.shouldFail = [&](const platform::testing::FileOperation& op) {
      return c.failRead && op.kind == platform::testing::FileOperation::Read && ++reads == 2;
    };
    Runtime runtime = platform.runtimeOver(faulty);
    runtime.options.silent = c.silent;
    // A pause would wait in front of a script that reads the values.
    platform.console.terminal = true;
    EXPECT_EQ(printRequested(runtime, c.failRead ? "WIN.INI" : "NONE.INI", "[a]b"), 2) << c.errors;
    EXPECT_EQ(platform.console.output, c.output) << c.errors;
    EXPECT_EQ(platform.console.errors, c.errors);
    EXPECT_EQ(platform.console.pauses, 0) << c.errors;
  }
}

TEST(ParseKeyName, NeedsBracketsAndTakesAWholeSection) {
  for (const char* text : {"load", "[windows", "", "windows]load"})
    EXPECT_FALSE(parseKeyName(text)) << text;
  const std::optional<KeyName> name = parseKeyName("[Boot]Shell");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->section, "[BOOT]");
  EXPECT_EQ(name->key, "Shell");
  const std::optional<KeyName> section = parseKeyName("[Boot]");
  ASSERT_TRUE(section);
  EXPECT_EQ(section->section, "[BOOT]");
  EXPECT_EQ(section->key, "");
}

}  // namespace
}  // namespace ormiva
