#pragma once
#include <string>
#include <string_view>

#include "base/console.h"

namespace ormiva {

/// Holds what is printed until it is released, so that a step whose messages must come later (or
/// once) can run first. A pause shows what is held first, since it follows an error the operator
/// must see. Standard error is not held: it says at once what a script must see.
class HeldConsole : public Console {
 public:
  /// Holds the text meant for `console`.
  explicit HeldConsole(Console& console) : console_(console) {}
  void write(std::string_view text) override { held_ += text; }
  void error(std::string_view text) override { console_.error(text); }
  void readLine() override {
    release();
    console_.readLine();
  }
  bool inputIsTerminal() override { return console_.inputIsTerminal(); }
  void flush() override {}
  int outputError() override { return console_.outputError(); }
  void noteFailure(std::string_view message, std::string_view reason) override {
    console_.noteFailure(message, reason);
  }
  void notePair(const PairResult& result) override { console_.notePair(result); }
  /// Writes out what is held.
  void release() {
    console_.write(held_);
    held_.clear();
  }
  /// Drops what is held.
  void discard() { held_.clear(); }

 private:
  Console& console_;
  std::string held_;
};

}  // namespace ormiva
