#include <string>
#include <vector>

#include "host/host_platform.h"
#include "program/run_on_host.h"

int main(int argc, char** argv) {
  ormiva::PosixFileSystem files;
  return ormiva::runOnHost(std::vector<std::string>(argv + 1, argv + argc), files);
}
