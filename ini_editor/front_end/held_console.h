#pragma once
#include <string>
#include <string_view>

#include "front_end/relay_console.h"

namespace ormiva {

/// Holds what is printed until it is released, so that a step whose messages must come later (or
/// once) can run first. A pause shows what is held first, since it follows an error the operator
/// must see. Standard error is not held: it says at once what a script must see.
class HeldConsole : public RelayConsole {
 public:
  /// Holds the text meant for `console`.
  explicit HeldConsole(Console& console) : RelayConsole(console) {}
  void write(std::string_view text) override { held_ += text; }
  void readLine() override {
    release();
    relayed().readLine();
  }
  void flush() override {}
  /// Writes out what is held.
  void release() {
    relayed().write(held_);
    held_.clear();
  }
  /// Drops what is held.
  void discard() { held_.clear(); }

 private:
  std::string held_;
};

}  // namespace ormiva
