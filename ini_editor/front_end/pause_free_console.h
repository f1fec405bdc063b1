#pragma once
#include <string_view>

#include "base/console.h"

namespace ormiva {

/// Where a PauseFreeConsole sends what is written.
enum class WrittenTo {
  StandardOutput,  ///< as usual (--no-pause)
  StandardError,   ///< a run whose standard output holds only what a script reads (--get)
};

/// Another console that never pauses: the messages as usual, but no wait for ENTER.
class PauseFreeConsole : public Console {
 public:
  /// Writes to `console` as `writtenTo` says.
  PauseFreeConsole(Console& console, WrittenTo writtenTo)
      : console_(console), writtenTo_(writtenTo) {}
  void write(std::string_view text) override {
    if (writtenTo_ == WrittenTo::StandardError) {
      console_.error(text);
    } else {
      console_.write(text);
    }
  }
  void error(std::string_view text) override { console_.error(text); }
  void readLine() override {}
  bool inputIsTerminal() override { return false; }
  void flush() override { console_.flush(); }
  int outputError() override { return console_.outputError(); }
  void noteFailure(std::string_view message, std::string_view reason) override {
    console_.noteFailure(message, reason);
  }
  void notePair(const PairResult& result) override { console_.notePair(result); }

 private:
  Console& console_;
  WrittenTo writtenTo_;
};

}  // namespace ormiva
