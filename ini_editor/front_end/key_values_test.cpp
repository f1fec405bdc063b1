#include "front_end/key_values.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_exit.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

TEST(PrintKeyValues, EveryLineOfTheKeyInEverySectionOfThatNameInFileOrder) {
  const std::string ini =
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
      "load=header with a comment\r\n";
  struct Case {
    const char* key;
    const char* output;
    int code;
  };
  for (auto [key, output, code] : {
           Case{"[windows]load", "clock.exe\n\nsecond\n\n", 0},
           {"[]TOP", "0\n", 0},
           // Not the lines after "[Old] ;x": that header names the section "[OLD] ;X".
           {"[old]load", "in a commented section\n", 0},
           {"[windows]run", "", 1},
           {"[missing]load", "", 1},
       }) {
    testing::FakePlatform platform;
    platform.files.files["WIN.INI"] = ini;
    EXPECT_EQ(printKeyValues(platform.runtime, "WIN.INI", key), code) << key;
    EXPECT_EQ(platform.console.output, output) << key;
    EXPECT_EQ(platform.files.files.size(), 1u);
  }
}

TEST(PrintKeyValues, AMissingFileIsAnErrorUnlessSilent) {
  for (bool silent : {false, true}) {
    testing::FakePlatform platform;
    platform.runtime.options.silent = silent;
    try {
      printKeyValues(platform.runtime, "WIN.INI", "[a]b");
      FAIL() << "no exit";
    } catch (const platform::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(platform.console.output, silent ? "" : "**** ERROR **** Can't find <WIN.INI>\n");
  }
}

TEST(ParseKeyName, NeedsBracketsAndAKey) {
  for (const char* text : {"load", "[windows", "[windows]", "", "windows]load"})
    EXPECT_FALSE(parseKeyName(text)) << text;
  const std::optional<KeyName> name = parseKeyName("[Boot]Shell");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->section, "[BOOT]");
  EXPECT_EQ(name->key, "Shell");
}

}  // namespace
}  // namespace ormiva
