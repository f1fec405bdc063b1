#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "base/pair_result.h"

namespace ormiva {

/// What a printed line is to a reader of the result.
enum class MessageKind { Error, Warning, Info };

/// One line the run would have printed, on standard output or standard error.
struct Message {
  std::string text;  ///< without its line end
  MessageKind kind = MessageKind::Info;
};

/// Why the run failed.
struct RunError {
  std::string text;                   ///< the line printed for it
  std::optional<std::string> reason;  ///< the operating system's reason; none when none
};

/// Everything a run did, as a script wants it.
struct RunResult {
  std::vector<PairResult> pairs;    ///< in the order they ran
  std::vector<Message> messages;    ///< in the order they would have been printed
  std::optional<RunError> failure;  ///< the first failure noted (see errorOf)
};

/// The kind of message line `text`, by what it begins with; `afterIgnoring` is true for the line
/// right after an "Ignoring CMD" line, which says why.
MessageKind messageKind(std::string_view text, bool afterIgnoring);

/// The run's error for a run that ended with `exitCode`: the first failure noted, else (for a
/// failed run) the last error line printed, with no reason; none for a run that succeeded.
std::optional<RunError> errorOf(const RunResult& result, int exitCode);

/// A console that prints nothing and never pauses: it collects what the run would print, line by
/// line, with the failures and pair results it is handed.
class CollectingConsole : public Console {
 public:
  void write(std::string_view text) override { collect(text); }
  void error(std::string_view text) override { collect(text); }
  void readLine() override {}
  bool inputIsTerminal() override { return false; }
  void flush() override {}
  void noteFailure(std::string_view message, std::string_view reason) override;
  void notePair(const PairResult& result) override { result_.pairs.push_back(result); }
  /// What was collected, a line not yet ended included.
  RunResult result();

 private:
  void collect(std::string_view text);
  void endLine();

  RunResult result_;
  std::set<std::string> failures_;  ///< every failure's line noted, the first one and later ones
  std::string line_;                ///< the line being written
};

}  // namespace ormiva
