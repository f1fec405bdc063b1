#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "platform/win32_text.h"
#include "process_main.h"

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
    args.push_back(platform::toUtf8(argv[i]));
  }
  const std::unique_ptr<platform::FileSystem> files = platform::makeHostFileSystem();
  const wchar_t* const dosDrives = ::_wgetenv(L"DOS_DRIVES");
  const wchar_t* const lockWait = ::_wgetenv(L"TAVLIN_LOCK_WAIT");
  const std::string dosDrivesText = dosDrives ? platform::toUtf8(dosDrives) : std::string();
  const std::string lockWaitText = lockWait ? platform::toUtf8(lockWait) : std::string();
  tavlin::RunEnvironment environment{dosDrivesText, std::nullopt};
  if (lockWait) {
    environment.lockWait = lockWaitText;
  }
  return tavlin::runAsProcess(args, *files, localNow, environment, platform::openStandardOutput());
}
