/*
 * Sorts console output into finished lines, each with a message kind, and works out the error of a
 * run from them. Text may arrive in pieces, so collect gathers it in line_ until a line end, and
 * endLine then fixes the kind. A failure has to be noted before its line ends, because the kind is
 * not revised later.
 */
#include "front_end/collecting_console.h"

namespace ormiva {

MessageKind messageKind(std::string_view text, bool afterIgnoring) {
  for (const std::string_view start :
       {"**** ERROR ****", "Runtime error ", "Internal error ", "ormiva: "}) {
    if (text.starts_with(start))
      return MessageKind::Error;
  }
  // The run goes on after each of these, without what the line named.
  for (const std::string_view start : {"Warning", "Ignoring CMD ", "Unknown IF... command",
                                       "Netware NETX/VLM not loaded", "Environment NOT set !!!"}) {
    if (text.starts_with(start))
      return MessageKind::Warning;
  }
  // The reason after an "Ignoring CMD" line, such as "No key-name to add....", matches no start
  // above and would otherwise count as Info.
  return afterIgnoring ? MessageKind::Warning : MessageKind::Info;
}

std::optional<RunError> errorOf(const RunResult& result, int exitCode) {
  if (result.failure)
    return result.failure;
  if (exitCode == 0)
    return std::nullopt;
  // Searched from the end, so the last error line wins. A failed run without one gives no error.
  for (auto message = result.messages.rbegin(); message != result.messages.rend(); ++message) {
    if (message->kind == MessageKind::Error)
      return RunError{message->text, std::nullopt};
  }
  return std::nullopt;
}

void CollectingConsole::noteFailure(std::string_view message, std::string_view reason) {
  // Recorded even when an earlier failure is already kept, so that the later failure's line is
  // marked as an error too.
  failures_.emplace(message);
  if (result_.failure)
    return;
  result_.failure = RunError{std::string(message), std::nullopt};
  if (!reason.empty())
    result_.failure->reason = std::string(reason);
}

void CollectingConsole::collect(std::string_view text) {
  // With "x" pending, "a\nb" ends the line "xa" and leaves "b" pending. Two line ends in a row
  // give an empty message.
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    line_.append(text.substr(0, end));
    endLine();
    text.remove_prefix(end + 1);
  }
  line_.append(text);
}

void CollectingConsole::endLine() {
  // Must be worked out before the new line is added, while back() is still the line before it.
  const bool afterIgnoring =
      !result_.messages.empty() && result_.messages.back().text.starts_with("Ignoring CMD ");
  MessageKind kind = messageKind(line_, afterIgnoring);
  // A failure's line is an error whatever it says (a NetWare stand-in's, a refused command line).
  if (failures_.count(line_))
    kind = MessageKind::Error;
  result_.messages.push_back(Message{std::move(line_), kind});
  // A moved-from string has no guaranteed content, so it is emptied explicitly for the next line.
  line_.clear();
}

RunResult CollectingConsole::result() {
  // Ends a pending line first; a second call finds line_ empty and adds nothing.
  if (!line_.empty())
    endLine();
  return result_;
}

}  // namespace ormiva
