#include "base/environment.h"
#include "host/host_platform.h"
#include "host/shell_env_file.h"
#include "platform/lock_set.h"

namespace ormiva {

std::unique_ptr<InterpreterEnvironment> makeHostInterpreterEnvironment(
    Environment& environment, platform::FileSystem& files, Console& console,
    std::shared_ptr<platform::LockSet> locks) {
  std::string path = environment.lookup("ORMIVA_SHELL_ENV");
  if (path.empty())
    return std::make_unique<NoInterpreterEnvironment>();
  return std::make_unique<ShellEnvironmentFile>(
      files, console, path, shellEnvironmentSize(environment.lookup("ORMIVA_SHELL_ENV_SIZE")),
      std::move(locks), platform::lockWaitSeconds(environment.lookup("ORMIVA_LOCK_WAIT")));
}

}  // namespace ormiva
