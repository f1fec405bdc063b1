#include <memory>
#include <string>
#include <vector>

#include "host/host_platform.h"
#include "platform/host_files.h"
#include "platform/win32_text.h"
#include "program/run_on_host.h"

// The command line arrives as UTF-16, so names outside the ANSI code page reach the program whole.
// Standard output stays in the C runtime's text mode: each "\n" goes out as the host's CR LF, and
// every other byte as it is (no code page conversion, the texts are 8-bit as on DOS).
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.push_back(platform::toUtf8(argv[i]));
  const std::unique_ptr<platform::FileSystem> files = platform::makeHostFileSystem();
  return ormiva::runOnHost(args, *files);
}
