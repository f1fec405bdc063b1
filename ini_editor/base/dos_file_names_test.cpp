#include "base/dos_file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_fakes.h"

namespace ormiva {
namespace {

/// Files in memory on a host that writes "\" between folders, as Windows does.
class BackslashFileSystem : public platform::testing::MemoryFileSystem {
 public:
  char separator() const override { return '\\'; }
};

TEST(HostFileName, ShowsANameOnlyWhenMappedOrFoundInAnotherSpelling) {
  const struct {
    bool backslashHost;
    std::string drives;  ///< DOS_DRIVES; empty: not set
    std::string name;
    std::string shown;  ///< what /v prints
  } cases[] = {
      // A missing file in a folder that is there: found as given, whatever the separators.
      {true, "", "C:\\work\\NEW.INI", ""},
      {true, "", "C:/work\\NEW.INI", ""},
      {false, "", "C:/work/NEW.INI", ""},
      {true, "", "C:\\WORK\\NEW.INI", "Using <C:\\work\\NEW.INI> for <C:\\WORK\\NEW.INI>\n"},
      {false, "", "C:/WORK/NEW.INI", "Using <C:/work/NEW.INI> for <C:/WORK/NEW.INI>\n"},
      // Where "\" is no separator, reading it as one gives another name.
      {false, "", "C:\\work\\NEW.INI", "Using <C:/work/NEW.INI> for <C:\\work\\NEW.INI>\n"},
      // A mapped name is shown with the separator of the host alone.
      {true, "F=D:\\DOSBOX\\F", "F:\\PUBLIC\\WIN.CMD",
       "Using <D:\\DOSBOX\\F\\PUBLIC\\WIN.CMD> for <F:\\PUBLIC\\WIN.CMD>\n"},
      {false, "F=/srv/f", "F:\\PUBLIC\\WIN.CMD",
       "Using </srv/f/PUBLIC/WIN.CMD> for <F:\\PUBLIC\\WIN.CMD>\n"},
  };
  for (const auto& c : cases) {
    testing::FakePlatform platform;
    BackslashFileSystem backslashFiles;
    platform::testing::MemoryFileSystem& files = c.backslashHost ? backslashFiles : platform.files;
    files.folders = {"C:", "C:/work"};
    Runtime runtime = platform.runtimeOver(files);
    runtime.options.verbose = true;
    if (!c.drives.empty())
      platform.environment.variables["DOS_DRIVES"] = c.drives;
    readDriveTable(runtime);
    hostFileName(runtime, ShortText(c.name));
    EXPECT_EQ(platform.console.output, c.shown) << c.name;
  }
}

}  // namespace
}  // namespace ormiva
