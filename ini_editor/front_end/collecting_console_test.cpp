/*
 * Checks the path from console output to the reported result. Text written to a collecting console
 * is cut into messages, each with a kind, and failures noted beside them are kept separately. From
 * that result and the exit code, one error is chosen for the run, and the whole is printed as a
 * single line of JSON.
 */
#include "front_end/collecting_console.h"

#include <gtest/gtest.h>

#include "front_end/held_console.h"
#include "front_end/result_json.h"

namespace ormiva {
namespace {

// One line per message, a letter for its kind before the text, so a single comparison covers
// kinds, texts and order.
std::string kinds(const RunResult& result) {
  std::string text;
  for (const Message& message : result.messages) {
    text += message.kind == MessageKind::Error     ? "E "
            : message.kind == MessageKind::Warning ? "W "
                                                   : "I ";
    text += message.text + "\n";
  }
  return text;
}

TEST(CollectingConsole, MakesOneMessageOfEachLineWhateverTheWritesAndOutputs) {
  CollectingConsole console;
  // The unfinished "W" waits for the next write: with "IN.INI " and then "A.CMD\n" from the error
  // output it becomes the one message "WIN.INI A.CMD".
  console.write("Reading ICM-File <L.ICM>\nW");
  console.write("IN.INI ");
  console.error("A.CMD\n");
  console.printLine("Ignoring CMD ADD, Section :[s]");
  console.printLine("No key-name to add....");
  console.printLine("Warning: Environment variable <X> not found");
  console.printErrorLine("ormiva: unknown option --xyz (ormiva --help lists them)");
  console.printLine("");
  // No line end follows, yet the result must still hold this text, and as an error although it
  // came through the ordinary output.
  console.write("Runtime error 101: can't write <W.INI>: No space left on device");
  EXPECT_FALSE(console.inputIsTerminal());
  console.pause();
  EXPECT_EQ(kinds(console.result()),
            "I Reading ICM-File <L.ICM>\n"
            "I WIN.INI A.CMD\n"
            "W Ignoring CMD ADD, Section :[s]\n"
            "W No key-name to add....\n"
            "W Warning: Environment variable <X> not found\n"
            "E ormiva: unknown option --xyz (ormiva --help lists them)\n"
            "I \n"
            "E Runtime error 101: can't write <W.INI>: No space left on device\n");
}

TEST(CollectingConsole, KeepsTheFirstFailureWithItsReasonAndMarksEveryFailureLine) {
  CollectingConsole console;
  HeldConsole held(console);
  // Noted through a console that holds the lines: the note goes on at once, the line later.
  held.noteFailure("Not enough parameters", "");
  held.printLine("Not enough parameters");
  // A second note neither replaces the first nor adds a message by itself.
  console.noteFailure("**** ERROR **** Can't open <W.INI>: Permission denied", "Permission denied");
  held.release();
  const RunResult result = console.result();
  EXPECT_EQ(kinds(result), "E Not enough parameters\n");
  ASSERT_TRUE(result.failure);
  EXPECT_EQ(result.failure->text, "Not enough parameters");
  // The empty reason given with the note counts as no reason at all.
  EXPECT_FALSE(result.failure->reason);
}

TEST(ErrorOf, IsTheFirstFailureElseTheLastErrorLineOfAFailedRun) {
  RunResult result;
  result.messages = {{"**** ERROR **** <A.CMD> line 1: no command", MessageKind::Error},
                     {"**** ERROR **** <A.CMD> line 2: no command", MessageKind::Error},
                     {"done", MessageKind::Info}};
  // Exit code 0 means no error, even with error messages collected.
  EXPECT_FALSE(errorOf(result, 0));
  // Stops the test here if there is no error, as the next check dereferences it.
  ASSERT_TRUE(errorOf(result, 1));
  EXPECT_EQ(errorOf(result, 1)->text, "**** ERROR **** <A.CMD> line 2: no command");
  result.failure = RunError{"**** ERROR **** Can't find <W.INI>", "No such file or directory"};
  EXPECT_EQ(errorOf(result, 1)->reason, "No such file or directory");
  EXPECT_FALSE(errorOf(RunResult{}, 1));
}

TEST(ResultJson, HoldsEveryFieldInItsOrder) {
  RunResult result;
  // Filled by position: the two flags are created, then changed.
  PairResult changed{"C:\\WIN.INI", "c/win.ini", "A.CMD", false, true, "c/win.bak", "--- d\n"};
  // File and backup stay unset and print as null, while the diff prints as an empty string.
  PairResult nothing;
  nothing.iniName = "W.INI";
  nothing.cmdName = "EMPTY.CMD";
  result.pairs = {nothing, changed};
  // The single byte E9 must come out as the UTF-8 pair C3 A9.
  result.messages = {{"Warning: caf\xE9", MessageKind::Warning}};
  EXPECT_EQ(resultJson(result, 0),
            R"({"exit_code":0,"changed":true,"pairs":[)"
            R"({"ini":"W.INI","file":null,"cmd":"EMPTY.CMD","created":false,"changed":false,)"
            R"("backup":null,"diff":""},)"
            R"({"ini":"C:\\WIN.INI","file":"c/win.ini","cmd":"A.CMD","created":false,)"
            R"("changed":true,"backup":"c/win.bak","diff":"--- d\n"}],)"
            "\"messages\":[{\"text\":\"Warning: caf\xC3\xA9\",\"kind\":\"warning\"}],"
            R"("error":null})"
            "\n");
  // With no pair left, the overall "changed" falls back to false.
  result.pairs.clear();
  result.failure = RunError{"**** ERROR **** Can't find <W.INI>", std::nullopt};
  EXPECT_EQ(resultJson(result, 1),
            R"({"exit_code":1,"changed":false,"pairs":[],)"
            "\"messages\":[{\"text\":\"Warning: caf\xC3\xA9\",\"kind\":\"warning\"}],"
            R"("error":{"text":"**** ERROR **** Can't find <W.INI>","reason":null}})"
            "\n");
}

}  // namespace
}  // namespace ormiva
