// Reads fuzzer-chosen bytes as a CMD file into the command lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/program_exit.h"
#include "front_end/cmd_reader.h"
#include "testing/test_fakes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ormiva::testing::FakePlatform fakes;
  fakes.environment.variables["USER"] = "joe";
  fakes.environment.variables["X"] = "A B";
  fakes.files.files["T.CMD"] = std::string(reinterpret_cast<const char*>(data), size);
  fakes.files.files["T.INI"] = "[s]\r\nk=v\r\n";
  fakes.membership.groups["STAFF"] = true;
  // The parity of the input length chooses verbose, so no input byte is spent on options and the
  // whole input stays CMD text.
  fakes.runtime.options.verbose = size % 2 == 1;
  ormiva::CommandList commands;
  ormiva::ReplaceList replaces;
  try {
    // ProgramExit is an expected way for reading to end, so it is swallowed; any other exception
    // escapes and stops the fuzzer.
    ormiva::readCmdFile(fakes.runtime, "T.CMD", "T.INI", commands, replaces);
  } catch (const platform::ProgramExit&) {
  }
  return 0;
}
