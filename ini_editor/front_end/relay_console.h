#pragma once
#include <string_view>

#include "base/console.h"
#include "base/pair_result.h"

namespace ormiva {

/// A console that passes everything on to another one. The consoles that hold or redirect what
/// is printed override only what they change, so every other call (a failure or a pair's result
/// for --json, above all) still reaches the console underneath.
class RelayConsole : public Console {
 public:
  /// Passes everything on to `console`.
  explicit RelayConsole(Console& console) : console_(console) {}
  void write(std::string_view text) override { console_.write(text); }
  void error(std::string_view text) override { console_.error(text); }
  void readLine() override { console_.readLine(); }
  bool inputIsTerminal() override { return console_.inputIsTerminal(); }
  void flush() override { console_.flush(); }
  int outputError() override { return console_.outputError(); }
  void noteFailure(std::string_view message, std::string_view reason) override {
    console_.noteFailure(message, reason);
  }
  void notePair(const PairResult& result) override { console_.notePair(result); }

 protected:
  /// The console underneath.
  Console& relayed() { return console_; }

 private:
  Console& console_;
};

}  // namespace ormiva
