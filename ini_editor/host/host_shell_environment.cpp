/*
 * Chooses the interpreter environment: an empty ORMIVA_SHELL_ENV gives a NoInterpreterEnvironment,
 * and any other value is the path handed to a HostShellEnvironment, with a size taken from
 * ORMIVA_SHELL_ENV_SIZE.
 */
#include "base/environment.h"
#include "host/host_platform.h"
#include "host/shell_env_files.h"
#include "host/shell_env_host.h"

namespace ormiva {

std::unique_ptr<InterpreterEnvironment> makeHostInterpreterEnvironment(Environment& environment) {
  std::string path = environment.lookup("ORMIVA_SHELL_ENV");
  if (path.empty())
    return std::make_unique<NoInterpreterEnvironment>();
  return std::make_unique<HostShellEnvironment>(
      makeHostShellEnvFiles(), path,
      shellEnvironmentSize(environment.lookup("ORMIVA_SHELL_ENV_SIZE")));
}

}  // namespace ormiva
