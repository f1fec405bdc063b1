/*
 * Collects what a run needs from the process (arguments, host files, clock, two environment
 * variables, standard output) and passes it to runAsProcess, whose result becomes the exit code.
 */
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "process_main.h"

namespace {

/// The host's local date and time now.
std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::unique_ptr<platform::FileSystem> files = platform::makeHostFileSystem();
  const char* const dosDrives = std::getenv("DOS_DRIVES");
  const char* const lockWait = std::getenv("TAVLIN_LOCK_WAIT");
  tavlin::RunEnvironment environment{dosDrives ? dosDrives : "", std::nullopt};
  // An unset variable leaves lockWait at nullopt, which stays distinct from one set to an empty
  // text.
  if (lockWait) {
    environment.lockWait = lockWait;
  }
  return tavlin::runAsProcess(args, *files, localNow, environment, platform::openStandardOutput());
}
