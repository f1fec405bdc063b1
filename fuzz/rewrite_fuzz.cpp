// A rewrite pass on fuzzer-chosen INI text with fuzzer-chosen CMD text: the input is split at its
// first NUL byte into the CMD file and the old INI file. The pass runs twice: through a one-byte
// read buffer, where every line takes the line by line path, and through a buffer of a size taken
// from the input, where untouched lines are copied in blocks. Both must write the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/program_exit.h"
#include "base/text_file.h"
#include "front_end/cmd_reader.h"
#include "rewrite/rewrite_pass.h"
#include "testing/test_fakes.h"

namespace {

struct Outcome {
  std::string newIni;
  std::string console;
  int exitCode = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome rewrite(std::string_view cmd, std::string_view oldIni, bool creating,
                std::size_t bufferSize) {
  ormiva::testing::FakePlatform fakes;
  fakes.files.files["T.CMD"] = std::string(cmd);
  fakes.files.files["T.bak"] = std::string(oldIni);
  ormiva::CommandList commands;
  ormiva::ReplaceList replaces;
  Outcome outcome;
  try {
    ormiva::readCmdFile(fakes.runtime, "T.CMD", "T.bak", commands, replaces);
    auto oldFile = fakes.files.openRead("T.bak");
    auto newFile = fakes.files.create("T.INI");
    ormiva::LineReader reader(*oldFile, "T.bak", fakes.console, ormiva::LongLines::Keep,
                              bufferSize);
    ormiva::LineWriter writer(*newFile, "T.INI", fakes.console);
    ormiva::rewriteIni(fakes.runtime, creating ? nullptr : &reader, writer, commands, replaces);
    writer.close();
  } catch (const platform::ProgramExit& exit) {
    outcome.exitCode = exit.code;
  }
  outcome.newIni = fakes.files.files["T.INI"];
  outcome.console = fakes.console.output;
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  if (split == std::string_view::npos)
    split = input.size();
  const std::string_view cmd = input.substr(0, split);
  const std::string_view oldIni =
      split < input.size() ? input.substr(split + 1) : std::string_view();
  const bool creating = size % 3 == 0;
  const std::size_t bufferSize = size % 5 == 0 ? ormiva::kReadBufferSize : 2 + size % 61;
  if (!(rewrite(cmd, oldIni, creating, 1) == rewrite(cmd, oldIni, creating, bufferSize)))
    std::abort();
  return 0;
}
