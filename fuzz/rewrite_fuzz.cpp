// A rewrite pass on fuzzer-chosen INI text with fuzzer-chosen CMD text: the input is split at its
// first NUL byte into the CMD file and the old INI file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/program_exit.h"
#include "base/text_file.h"
#include "front_end/cmd_reader.h"
#include "rewrite/rewrite_pass.h"
#include "testing/test_fakes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  if (split == std::string_view::npos)
    split = input.size();
  ormiva::testing::FakePlatform fakes;
  fakes.files.files["T.CMD"] = std::string(input.substr(0, split));
  fakes.files.files["T.bak"] =
      std::string(split < input.size() ? input.substr(split + 1) : std::string_view());
  ormiva::CommandList commands;
  ormiva::ReplaceList replaces;
  try {
    ormiva::readCmdFile(fakes.runtime, "T.CMD", "T.bak", commands, replaces);
    auto oldFile = fakes.files.openRead("T.bak");
    auto newFile = fakes.files.create("T.INI");
    ormiva::LineReader reader(*oldFile, "T.bak", fakes.console, ormiva::LongLines::Keep);
    ormiva::LineWriter writer(*newFile, "T.INI", fakes.console);
    ormiva::rewriteIni(fakes.runtime, size % 3 == 0 ? nullptr : &reader, writer, commands,
                       replaces);
    writer.close();
  } catch (const platform::ProgramExit&) {
  }
  return 0;
}
