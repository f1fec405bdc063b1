/*
 * Passes the arguments behind the program name and a host file system to runOnHost, whose result
 * becomes the exit code.
 */
#include <memory>
#include <string>
#include <vector>

#include "host/host_platform.h"
#include "program/run_on_host.h"

int main(int argc, char** argv) {
  const std::unique_ptr<ormiva::FileSystem> files = ormiva::makeHostFileSystem();
  return ormiva::runOnHost(std::vector<std::string>(argv + 1, argv + argc), *files);
}
