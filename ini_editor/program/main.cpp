/*
 * Passes the arguments after the program name and the host's file system to runOnHost, and returns
 * its exit code.
 */
#include <memory>
#include <string>
#include <vector>

#include "host/host_platform.h"
#include "platform/host_files.h"
#include "program/run_on_host.h"

int main(int argc, char** argv) {
  const std::unique_ptr<platform::FileSystem> files = platform::makeHostFileSystem();
  return ormiva::runOnHost(std::vector<std::string>(argv + 1, argv + argc), *files);
}
