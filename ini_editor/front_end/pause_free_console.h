#pragma once
#include <string_view>

#include "front_end/relay_console.h"

namespace ormiva {

/// Where a PauseFreeConsole sends what is written.
enum class WrittenTo {
  StandardOutput,  ///< as usual (--no-pause)
  StandardError,   ///< a run whose standard output holds only what a script reads (--get)
};

/// Another console that never pauses: the messages as usual, but no wait for ENTER.
class PauseFreeConsole : public RelayConsole {
 public:
  /// Writes to `console` as `writtenTo` says.
  PauseFreeConsole(Console& console, WrittenTo writtenTo)
      : RelayConsole(console), writtenTo_(writtenTo) {}
  void write(std::string_view text) override {
    if (writtenTo_ == WrittenTo::StandardError) {
      relayed().error(text);
    } else {
      relayed().write(text);
    }
  }
  void readLine() override {}
  bool inputIsTerminal() override { return false; }

 private:
  WrittenTo writtenTo_;
};

}  // namespace ormiva
