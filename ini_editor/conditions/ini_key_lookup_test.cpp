#include "conditions/ini_key_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/program_exit.h"
#include "host/host_platform.h"
#include "platform/host_files.h"
#include "platform/testing/host_files.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

TEST(IniHasKey, SectionAndKeyMatchedAsTheRewritePassMatchesThem) {
  testing::FakePlatform platform;
  platform.files.files["WIN.INI"] =
      "top=1\r\n"
      "[Windows]  \r\n"
      "  Load = clock.exe\r\n"
      ";Run=x\r\n"
      "[Fonts] ;main\n"
      "Arial=1\n"
      ";[Old]\r\n"
      "Gone=1\r\n";
  struct Case {
    const char* word;
    bool found;
  };
  for (auto [word, found] : {
           Case{"[windows]LOAD", true},
           {"load", true},
           {"top", true},            // a bare key is looked for in every section
           {"[Windows]top", false},  // in front of the first header is no section
           {"[Windows]Run", false},  // commented lines do not count
           {"Run", false},
           {"[Fonts]Arial", false},  // that header's section name is "[FONTS] ;MAIN"
           {"Arial", true},
           {"[Old]Gone", true},  // the lines after a commented header are in its section
           {"[Windows]", false},
           {"", false},
           {"[Windows]Load=clock.exe", false},  // the word names a key, not a line
           {"[Windowsload", false},
       }) {
    EXPECT_EQ(iniHasKey(platform.runtime, "WIN.INI", word), found) << word;
  }
  EXPECT_FALSE(iniHasKey(platform.runtime, "MISSING.INI", "load"));
  EXPECT_EQ(platform.console.output, "");
}

TEST(IniHasKey, OnlyAMissingFileHasNoKeysAnyOtherFailureEndsTheRun) {
  platform::testing::TemporaryDirectory dir;
  std::filesystem::create_directory(dir / "FOLDER.INI");
  // Symbolic links only where users have them: not on Windows.
  const bool links = !platform::testing::windowsHost();
  if (links)
    std::filesystem::create_symlink("nowhere.ini", dir / "DANGLING.INI");
  testing::FakePlatform platform;
  const std::unique_ptr<platform::FileSystem> files = platform::makeHostFileSystem();
  Runtime runtime = platform.runtimeOver(*files);
  for (const char* name : {"MISSING.INI", "DANGLING.INI", "MISSING.INI/x"}) {
    if (links || name != std::string_view("DANGLING.INI")) {
      EXPECT_FALSE(iniHasKey(runtime, (dir / name).string(), "load")) << name;
    }
  }
  EXPECT_EQ(platform.console.output, "");

  const std::string folder = (dir / "FOLDER.INI").string();
  try {
    iniHasKey(runtime, folder, "load");
    ADD_FAILURE() << "a folder passed for a file without keys";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, kDiskReadError);
  }
  EXPECT_EQ(platform.console.output,
            "Runtime error 100: can't open <" + folder + ">: Is a directory\n");
}

}  // namespace
}  // namespace ormiva
