#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "process_main.h"
#include "win32_file_system.h"

namespace {

/// The host's local date and time now.
std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

}  // namespace

// The command line arrives as UTF-16, so names outside the ANSI code page reach the program whole.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(tavlin::utf8FromWide(argv[i]));
  }
  tavlin::Win32FileSystem files;
  const wchar_t* const dosDrives = ::_wgetenv(L"DOS_DRIVES");
  return tavlin::runAsProcess(args, files, localNow,
                              dosDrives ? tavlin::utf8FromWide(dosDrives) : std::string(),
                              tavlin::openStandardOutput());
}
