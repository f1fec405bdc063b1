#include "host/netware_description.h"

#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "base/text_file.h"
#include "platform/testing/faulty_file_system.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using platform::testing::MemoryFileSystem;
using testing::FakeConsole;

// The description `text` parsed as if read from a file.
std::variant<NetwareDescription, DescriptionError> parseText(const std::string& text) {
  MemoryFileSystem files;
  files.files["nw.ini"] = text;
  auto file = files.openRead("nw.ini");
  FakeConsole console;
  LineReader lines(*file, "nw.ini", console, LongLines::Keep);
  return parseNetwareDescription(lines);
}

TEST(ParseNetwareDescription, ReadsEverySettingWithCommentsAndBlanks) {
  // CR LF, LF and CR are mixed in one text, so each of them has to end a line by itself.
  // Lower-case values, blanks inside section brackets and comments after values are mixed in too.
  const char* text =
      "; a stand-in NetWare workstation and file server\r\n"
      "[Workstation]\r\n"
      "IPX=0              ; no IPX driver answers\r\n"
      "  requester = vlm\r\n"
      "Connection=7\r\n"
      "[ Server ]\n"
      "Version=2\n"
      "User= joe ; logged in\n"
      "[Groups]\r"
      "JOE=everyone , Staff\r"
      "ANN=\r";
  const auto parsed = parseText(text);
  // The message after << is evaluated when the check fails, so std::get does not ask a good result
  // for its error, which would throw.
  ASSERT_TRUE(std::holds_alternative<NetwareDescription>(parsed))
      << std::get<DescriptionError>(parsed).message;
  const NetwareDescription& d = std::get<NetwareDescription>(parsed);
  EXPECT_FALSE(d.ipx);
  EXPECT_EQ(d.requester, RequesterKind::Vlm);
  EXPECT_EQ(d.connection, 7);
  EXPECT_EQ(d.serverVersion, 2);
  EXPECT_EQ(d.loggedInUser, "JOE");
  ASSERT_EQ(d.users.size(), 2u);
  EXPECT_EQ(d.users[0].name, "JOE");
  EXPECT_EQ(d.users[0].groups, (std::vector<std::string>{"EVERYONE", "STAFF"}));
  EXPECT_EQ(d.users[1].name, "ANN");
  EXPECT_TRUE(d.users[1].groups.empty());
}

// An empty User= is valid and gives the same empty name as the default, unlike an empty number
// such as IPX=, which is refused.
TEST(ParseNetwareDescription, MissingKeysTakeTheirDefaults) {
  const auto parsed = parseText("[Workstation]\n[Server]\nUser=\n");
  ASSERT_TRUE(std::holds_alternative<NetwareDescription>(parsed));
  const NetwareDescription& d = std::get<NetwareDescription>(parsed);
  EXPECT_TRUE(d.ipx);
  EXPECT_EQ(d.requester, RequesterKind::Netx);
  EXPECT_EQ(d.connection, 1);
  EXPECT_EQ(d.serverVersion, 3);
  EXPECT_EQ(d.loggedInUser, "");
  EXPECT_TRUE(d.users.empty());
}

TEST(ParseNetwareDescription, RefusesMalformedLinesNamingTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // One letter above the limit of 48. It is a named string because the table keeps just the
  // pointer from c_str(), which must stay valid through the loop.
  const std::string tooLong = "[Groups]\n" + std::string(49, 'A') + "=\n";
  for (const Case& c : {
           Case{"IPX=1\n", 1, "key \"IPX\" stands before any section"},
           Case{"[Workstation]\n\nIPX=2\n", 3, "IPX must be a number from 0 to 1, not \"2\""},
           Case{"[Workstation]\nIPX=\n", 2, "IPX must be a number from 0 to 1, not \"\""},
           Case{"[Workstation]\nRequester=IPX\n", 2, "Requester must be NETX or VLM, not \"IPX\""},
           Case{"[Workstation]\nConnection=256\n", 2,
                "Connection must be a number from 0 to 255, not \"256\""},
           Case{"[Server]\nVersion=-3\n", 2, "Version must be a number from 0 to 255, not \"-3\""},
           Case{"[Server]\nName=FS1\n", 2,
                "unknown key \"Name\" in [Server] (known: Version, User)"},
           Case{"[Server]\nUser=JOE\nuser=ANN\n", 3, "key \"user\" appears twice in [Server]"},
           Case{"[Server]\nUser=JOE SMITH\n", 2,
                "user name \"JOE SMITH\" holds a blank, comma or control character"},
           Case{"[Bindery]\n", 1,
                "unknown section [Bindery] (known: [Workstation], [Server], [Groups])"},
           Case{"[Groups]\n[Server]\n[groups]\n", 3, "section [groups] appears twice"},
           Case{"[Groups\n", 1, "section header \"[Groups\" does not end with \"]\""},
           Case{"[Groups]\r\nJOE\r\n", 2, "expected [section] or key=value, found \"JOE\""},
           Case{"[Groups]\n=STAFF\n", 2, "a key is missing before \"=\""},
           Case{"[Groups]\nJOE=A,,B\n", 2, "empty group name"},
           Case{"[Groups]\nJOE=A,B,\n", 2, "empty group name"},
           Case{"[Groups]\nJOE=STAFF,staff\n", 2, "group \"STAFF\" is listed twice for JOE"},
           Case{"[Groups]\rJOE=\rjoe=STAFF\r", 3, "user \"JOE\" is listed twice"},
           Case{tooLong.c_str(), 2,
                "user name \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\" is longer than 48 "
                "characters"},
       }) {
    const auto parsed = parseText(c.text);
    ASSERT_TRUE(std::holds_alternative<DescriptionError>(parsed)) << c.text;
    const DescriptionError& error = std::get<DescriptionError>(parsed);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

TEST(LoadNetwareDescription, ReportsFileAndLineAndEndsWithExitCodeOne) {
  struct Case {
    const char* name;
    const char* output;
  };
  MemoryFileSystem memory;
  memory.files["nw.ini"] = "[Workstation]\nRequester=IPX\n";
  memory.files["unreadable.ini"] = "[Server]\n";
  // A file that opens but cannot be read is as unreadable as a missing one.
  platform::testing::FaultyFileSystem files(memory);
  files.shouldFail = [](const platform::testing::FileOperation& operation) {
    return operation.kind == platform::testing::FileOperation::Read &&
           operation.name == "unreadable.ini";
  };
  for (const Case& c :
       {Case{"nw.ini",
             "**** ERROR **** NetWare stand-in <nw.ini> line 2: Requester must be NETX or VLM, "
             "not \"IPX\"\n"},
        Case{"missing.ini",
             "**** ERROR **** NetWare stand-in <missing.ini>: can't be read: No such file or "
             "directory\n"},
        Case{"unreadable.ini",
             "**** ERROR **** NetWare stand-in <unreadable.ini>: can't be read: Input/output "
             "error\n"}}) {
    FakeConsole console;
    try {
      loadNetwareDescription(files, c.name, console);
      ADD_FAILURE() << "the run went on";
    } catch (const platform::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(console.output, c.output);
  }
}

}  // namespace
}  // namespace ormiva
