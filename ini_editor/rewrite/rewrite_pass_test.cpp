/*
 * Checks rewriteIni by running it on in-memory files and comparing the whole new INI text, and in
 * places the console output and exit code as well. A test states the old INI text, the commands in
 * CMD-file order and the replace rules; the fixture's rewrite() turns them into a reader, a writer
 * and lists, runs the pass and returns what was written. Most tests pass tables of such cases to
 * expectCases(). The fixture keeps its fake platform for the length of a test, so options and
 * shell variables set for one run still hold in the next, while console text and exit code start
 * afresh.
 */
#include "rewrite/rewrite_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_exit.h"
#include "base/text_functions.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using Op = EditOperation;

/// An entry as the CMD reader builds it from one line.
CommandEntry cmd(Op operation, const char* section, const char* key = "", const char* value = "",
                 bool replaceExisting = true) {
  // A false replaceExisting stands for the "?" form of a command: a key that is already there
  // keeps its value, but a missing one is still added.
  CommandEntry entry;
  entry.operation = operation;
  entry.replaceExisting = replaceExisting;
  entry.section = section;
  entry.key = key;
  entry.value = value;
  return entry;
}

/// A replace rule as the CMD reader stores it ("r" upper-cases section and search text).
ReplaceEntry rule(const char* section, const char* search, const char* replacement,
                  bool caseSensitive = false) {
  // Nothing is upper-cased here, so for a rule that ignores letter case the caller must pass
  // section and search text in capitals, as in rule("[OLD]", "OLD", "New"). The section "[]" makes
  // a rule act in every section and in front of the first header.
  return {section, search, replacement, caseSensitive};
}

/// The lines, each ended by `lineEnd`.
std::string text(std::initializer_list<std::string_view> lines, std::string_view lineEnd) {
  // The last line gets its line end too, and an empty string in the list gives a blank line, which
  // is how expected texts spell the gap in front of a header.
  std::string result;
  for (std::string_view line : lines)
    result.append(line).append(lineEnd);
  return result;
}
std::string dos(std::initializer_list<std::string_view> lines) {
  return text(lines, "\r\n");
}
std::string unix(std::initializer_list<std::string_view> lines) {
  return text(lines, "\n");
}

// One row of a table. The rules come last and default to none, so that rows without rules can
// leave them out.
struct Case {
  const char* what;
  // Not the same as an empty text: without a value rewriteIni gets a null reader, as when the INI
  // file is being created, while "" is an existing file with no lines.
  std::optional<std::string> oldIni;
  std::vector<CommandEntry> commands;  ///< in CMD-file order
  std::string expected;
  std::vector<ReplaceEntry> rules = {};
};

// The command list is a member rather than a local of rewrite() so that a test can look at the
// `done` marks after the run.
class RewritePassTest : public ::testing::Test {
 protected:
  /// Rewrites `oldIni` (none: the INI file is being created) by `entries`, given in CMD-file
  /// order; gives the new INI text. The console output and exit code are kept in the fixture.
  std::string rewrite(std::optional<std::string> oldIni, std::vector<CommandEntry> entries,
                      std::vector<ReplaceEntry> rules = {}) {
    // The entries are taken by value and replace those of the run before, so `done` marks from one
    // run never reach the caller's vector or the next run.
    commands.entries = std::move(entries);
    ReplaceList replaces{std::move(rules)};
    // Cleared for each run, so console() and exitCode describe the latest rewrite() only. A test
    // that needs both runs' results must copy the first ones.
    platform.console.output.clear();
    exitCode = 0;
    // Written even when there is no old INI, because the reader needs an open file to refer to.
    // Only the pointer given to rewriteIni tells the two situations apart.
    platform.files.files["OLD.bak"] = oldIni.value_or("");
    auto oldFile = platform.files.openRead("OLD.bak");
    auto newFile = platform.files.create("NEW.INI");
    // The buffer size comes from the fixture, so a test can choose where the reader's buffer ends
    // within the text.
    LineReader reader(*oldFile, "OLD.bak", platform.console, LongLines::Keep, readBufferSize);
    LineWriter writer(*newFile, "NEW.INI", platform.console);
    // A fatal error arrives as a ProgramExit exception. It skips close(), and the function still
    // returns what the new file holds by then, so a test can check both the exit code and the
    // partial output.
    try {
      rewriteIni(platform.runtime, oldIni ? &reader : nullptr, writer, commands, replaces);
      writer.close();
    } catch (const platform::ProgramExit& exit) {
      exitCode = exit.code;
    }
    return platform.files.files["NEW.INI"];
  }

  /// Runs every case and compares the new INI text.
  void expectCases(const std::vector<Case>& cases) {
    // The row's description is attached to the failure message, since the line number alone would
    // be the same for every row.
    for (const Case& c : cases)
      EXPECT_EQ(rewrite(c.oldIni, c.commands, c.rules), c.expected) << c.what;
  }

  const std::string& console() const { return platform.console.output; }

  testing::FakePlatform platform;
  CommandList commands;
  // Zero means that the pass returned normally; otherwise it is the code carried by ProgramExit.
  int exitCode = 0;
  // Keeps its value from one rewrite() to the next, so a test that changes it must set it back
  // before runs that want the usual size.
  std::size_t readBufferSize = kReadBufferSize;
};

// Pins the layout rules. Blank lines of the old file are dropped and one is put in front of each
// header except at the top of the file, so the expected texts differ from the input even where no
// command acts.
TEST_F(RewritePassTest, AdditionsAndLayout) {
  // Commands are applied from the last CMD line to the first. With x=1 then y=2 for [s], y=2 is
  // written first and x=1 after it. Both go in front of the blank line that precedes [t], since
  // behind it they would look detached from their section.
  expectCases({
      {"new sections in reverse CMD order, into an empty file",
       "",
       {cmd(Op::AddKey, "[a]", "x", "1"), cmd(Op::AddKey, "[b]", "y", "2")},
       dos({"[b]", "y=2", "", "[a]", "x=1"})},
      {"the same when the INI file is being created",
       std::nullopt,
       {cmd(Op::AddKey, "[a]", "x", "1"), cmd(Op::AddKey, "[b]", "y", "2")},
       dos({"[b]", "y=2", "", "[a]", "x=1"})},
      {"additions end their section, in reverse CMD order, before the blank line",
       dos({"[s]", "a=1", "[t]", "b=2"}),
       {cmd(Op::AddKey, "[s]", "x", "1"), cmd(Op::AddKey, "[s]", "y", "2")},
       dos({"[s]", "a=1", "y=2", "x=1", "", "[t]", "b=2"})},
      {"additions to the last section of the file, and a new section after it",
       dos({"[t]", "b=2"}),
       {cmd(Op::AddKey, "[t]", "x", "1"), cmd(Op::AddKey, "[new]", "y", "")},
       dos({"[t]", "b=2", "x=1", "", "[new]", "y="})},
      {"blank lines and trailing blanks go; no blank line in front of the first header",
       "k=v  \r\n\r\n\r\n[s] \t\r\na=1\r\n\r\n;x \r\n",
       {cmd(Op::DeleteKey, "[zz]", "k")},
       dos({"k=v", "[s]", "a=1", ";x"})},
      {"a header with text behind its bracket is another section",
       dos({"[Windows] ; main", "a=1"}),
       {cmd(Op::AddKey, "[Windows]", "k", "v")},
       dos({"[Windows] ; main", "a=1", "", "[Windows]", "k=v"})},
      {"a section twice: additions end its first occurrence, replacements act in both",
       dos({"[s]", "a=1", "[t]", "b=1", "[S]", "A=2"}),
       {cmd(Op::AddKey, "[s]", "x", "1"), cmd(Op::AddKey, "[s]", "a", "9")},
       dos({"[s]", "a=9", "x=1", "", "[t]", "b=1", "", "[S]", "A=9"})},
      {"the section of a command is not trimmed",
       dos({"[windows]", "a=1"}),
       {cmd(Op::AddKey, "[ windows]", "a", "2")},
       dos({"[windows]", "a=1", "", "[ windows]", "a=2"})},
      {"the blank line in front of a commented header comes before the additions",
       dos({"[A]", "x=1", ";[B]", "y=1"}),
       {cmd(Op::AddKey, "[A]", "k", "v")},
       dos({"[A]", "x=1", "", "k=v", ";[B]", "y=1"})},
  });
}

TEST_F(RewritePassTest, ReplacingExistingKeys) {
  // Stays on for all the rewrites up to the line that switches it off, because the platform
  // outlives each run. It makes the pass report every key it replaces or leaves.
  platform.runtime.options.verbose = true;
  // Section and key match in any letter case, and the line keeps the file's spelling of the key
  // while losing its blanks: "  Font = Helv" with FONT and Arial becomes "Font=Arial". A key that
  // stands twice is replaced both times, so the command is not used up by its first match.
  EXPECT_EQ(rewrite(dos({"[s]", "k=old", "  Font = Helv", "k = old"}),
                    {cmd(Op::AddKey, "[s]", "k", "v"), cmd(Op::AddKey, "[S]", "FONT", "Arial")}),
            dos({"[s]", "k=v", "Font=Arial", "k=v"}));
  EXPECT_EQ(console(),
            "Replacing <k=old> with <v>\nReplacing <Font=Helv> with <Arial>\n"
            "Replacing <k=old> with <v>\n");

  // "?" keeps the value, though the line loses its blanks, and adds nothing.
  EXPECT_EQ(rewrite(dos({"[s]", "k = old"}), {cmd(Op::AddKey, "[s]", "k", "v", false)}),
            dos({"[s]", "k=old"}));
  // Only one message: the kept key satisfies the command, so no second k is added at the end of
  // the section.
  EXPECT_EQ(console(), "Not Replacing <k=old> with <v>\n");
  // With no k in the section, "?" has nothing to protect and the key is added as usual.
  EXPECT_EQ(rewrite(dos({"[s]"}), {cmd(Op::AddKey, "[s]", "k", "v", false)}), dos({"[s]", "k=v"}));
  platform.runtime.options.verbose = false;

  // The first matching command, searched from the last CMD line backwards, decides what happens to
  // a line. With "add k" then "delete k", the delete takes k=old and the add, still not done,
  // writes k=v behind a=1. With the two swapped, the add rewrites the line in place and the delete
  // is never reached.
  expectCases({
      {"a later delete is found first: the old line goes, the key is added",
       dos({"[s]", "k=old", "a=1"}),
       {cmd(Op::AddKey, "[s]", "k", "v"), cmd(Op::DeleteKey, "[s]", "k")},
       dos({"[s]", "a=1", "k=v"})},
      {"a later add rewrites in place and the delete never acts",
       dos({"[s]", "k=old", "a=1"}),
       {cmd(Op::DeleteKey, "[s]", "k"), cmd(Op::AddKey, "[s]", "k", "v")},
       dos({"[s]", "k=v", "a=1"})},
      {"insert: another value gets a line of its own",
       dos({"[386Enh]", "device=other.386"}),
       {cmd(Op::InsertKey, "[386Enh]", "device", "vtda.386")},
       dos({"[386Enh]", "device=other.386", "device=vtda.386"})},
      {"insert: the same value in another letter case is rewritten",
       dos({"[386Enh]", "DEVICE=VTDA.386"}),
       {cmd(Op::InsertKey, "[386Enh]", "device", "vtda.386")},
       dos({"[386Enh]", "DEVICE=vtda.386"})},
      {"exact insert: another letter case is another value",
       dos({"[386Enh]", "DEVICE=VTDA.386"}),
       {cmd(Op::InsertKeyExact, "[386Enh]", "device", "vtda.386")},
       dos({"[386Enh]", "DEVICE=VTDA.386", "device=vtda.386"})},
      {"?insert keeps the line as it is and adds nothing",
       dos({"[386Enh]", "DEVICE = VTDA.386"}),
       {cmd(Op::InsertKey, "[386Enh]", "device", "vtda.386", false)},
       dos({"[386Enh]", "DEVICE=VTDA.386"})},
      {"keys of the command are not trimmed",
       dos({"[s]", "k=1"}),
       {cmd(Op::AddKey, "[s]", "k ", "2")},
       dos({"[s]", "k=1", "k =2"})},
  });
}

// A numbered command names a family: its key followed by digits. If any member already has the
// value, in any letter case, nothing is added; otherwise the key gets the number after the highest
// one in the section.
TEST_F(RewritePassTest, NumberedKeys) {
  // The highest number is 3, so a new value becomes Group4. The upper-case path in Group1 and the
  // lower-case one in Group2 let a row check that values are compared without regard to letter
  // case.
  const std::string groups = dos({"[Groups]", "Group1=C:\\X.GRP", "Group2=c:\\y.grp", "Group3=z"});
  // Numbers must not pass through a fixed-width integer: 99999999999999999999 is beyond 64 bits,
  // yet the next key has to be 100000000000000000000. They cannot be compared as text either, as
  // 999999999999 would then rank above 1000000000000. A stem may itself end in digits: Port12 is
  // number 12 of "Port" but number 2 of "Port1". A file with only Port1=b makes the "Port1"
  // command go on with Port12, not Port11.
  expectCases({
      {"a new value takes the number after the highest",
       groups,
       {cmd(Op::AddNumberedKey, "[Groups]", "Group", "c:\\a.grp")},
       groups.substr(0, groups.size()) + "Group4=c:\\a.grp\r\n"},
      {"the value under any number satisfies the command",
       groups,
       {cmd(Op::AddNumberedKey, "[Groups]", "Group", "C:\\Y.GRP")},
       groups},
      {"two commands count up from one another, the last CMD line first",
       dos({"[Groups]", "Group1=a"}),
       {cmd(Op::AddNumberedKey, "[Groups]", "Group", "x"),
        cmd(Op::AddNumberedKey, "[Groups]", "Group", "y")},
       dos({"[Groups]", "Group1=a", "Group2=y", "Group3=x"})},
      {"a family spelled in other letter cases counts up as one",
       dos({"[s]", "Group1=a"}),
       {cmd(Op::AddNumberedKey, "[s]", "Group", "a2"),
        cmd(Op::AddNumberedKey, "[S]", "GROUP", "b")},
       dos({"[s]", "Group1=a", "GROUP2=b", "Group3=a2"})},
      {"a line satisfies an earlier command of its family too",
       dos({"[s]", "Group5=a"}),
       {cmd(Op::AddNumberedKey, "[s]", "Group", "a"), cmd(Op::AddNumberedKey, "[s]", "Group", "b")},
       dos({"[s]", "Group5=a", "Group6=b"})},
      {"a key without digits is number 0 of the family",
       dos({"[s]", "group=a", "Group=z"}),
       {cmd(Op::AddNumberedKey, "[s]", "Group", "A"), cmd(Op::AddNumberedKey, "[s]", "Group", "b")},
       dos({"[s]", "group=a", "Group=z", "Group1=b"})},
      {"in a new section numbering starts at 1; \"?\" makes no difference",
       "",
       {cmd(Op::AddNumberedKey, "[n]", "Key", "x", false),
        cmd(Op::AddNumberedKey, "[n]", "Key", "y")},
       dos({"[n]", "Key1=y", "Key2=x"})},
      {"numbers past 16 bits are read whole, so new keys never repeat one",
       dos({"[s]", "Group40000=a", "Group32768=b"}),
       {cmd(Op::AddNumberedKey, "[s]", "Group", "x"), cmd(Op::AddNumberedKey, "[s]", "Group", "y")},
       dos({"[s]", "Group40000=a", "Group32768=b", "Group40001=y", "Group40002=x"})},
      {"numbers of any length are compared and counted on as numbers",
       dos({"[s]", "Port1000000000000=a", "Port999999999999=b", "Port99999999999999999999=c"}),
       {cmd(Op::AddNumberedKey, "[s]", "Port", "new")},
       dos({"[s]", "Port1000000000000=a", "Port999999999999=b", "Port99999999999999999999=c",
            "Port100000000000000000000=new"})},
      {"a line that another \"!\" took by its exact key still raises the family",
       dos({"[s]", "Port1=b"}),
       {cmd(Op::AddNumberedKey, "[s]", "Port1", "y"), cmd(Op::AddNumberedKey, "[s]", "Port", "x")},
       dos({"[s]", "Port1=b", "Port2=x", "Port12=y"})},
      {"lines kept by other commands raise the family; deleted and commented ones do not",
       dos({"[s]", "Port1=a", "Port2=b", "Port3=c", ";Port4=d", "Port5=e"}),
       {cmd(Op::AddNumberedKey, "[s]", "Port", "x"), cmd(Op::AddKey, "[s]", "Port1", "z"),
        cmd(Op::UncommentKey, "[s]", "Port4"), cmd(Op::DeleteKey, "[s]", "Port5"),
        cmd(Op::CommentKey, "[s]", "Port3")},
       dos({"[s]", "Port1=z", "Port2=b", ";Port3=c", "Port4=d", "Port5=x"})},
      {"\"Port1\" plus a number goes past the keys that spell it",
       dos({"[s]", "Port1=b", "Port12=c"}),
       {cmd(Op::AddNumberedKey, "[s]", "Port1", "y")},
       dos({"[s]", "Port1=b", "Port12=c", "Port13=y"})},
  });
}

// One key can belong to several families at once, so each key written during the run has to raise
// every family that holds it, just as a line read from the file does. Otherwise two commands could
// produce the same key.
TEST_F(RewritePassTest, NumberedKeysWrittenInTheRunRaiseTheFamiliesThatHoldThem) {
  // In the chain row GROUP12 runs first and writes GROUP121. That is number 21 of Group1, which
  // writes Group122, and this is number 122 of Group, which writes Group123. Keys of plain adds
  // count before they are written: Port2=y comes out behind the numbered line, yet that line
  // already skips to Port3. Blanks around a command's key are ignored for counting, so " dev1 " is
  // number 1 of Dev.
  expectCases({
      {"\"Group3\" plus 2768 is number 32768 of \"gROUp\", which goes past it",
       dos({"[s]", "GRoUP32767=a"}),
       {cmd(Op::AddNumberedKey, "[s]", "gROUp", "stem0"),
        cmd(Op::AddNumberedKey, "[s]", "Group3", "dig1")},
       dos({"[s]", "GRoUP32767=a", "Group32768=dig1", "gROUp32769=stem0"})},
      {"the other order: \"gROUp\" plus 32768 is number 2768 of \"Group3\"",
       dos({"[s]", "GRoUP32767=a"}),
       {cmd(Op::AddNumberedKey, "[s]", "Group3", "dig1"),
        cmd(Op::AddNumberedKey, "[s]", "gROUp", "stem0")},
       dos({"[s]", "GRoUP32767=a", "gROUp32768=stem0", "Group32769=dig1"})},
      {"a key written by \"Port1\" raises \"Port\" as the same line read from the file would",
       dos({"[s]", "Port1=b"}),
       {cmd(Op::AddNumberedKey, "[s]", "Port", "x"), cmd(Op::AddNumberedKey, "[s]", "Port1", "y")},
       dos({"[s]", "Port1=b", "Port12=y", "Port13=x"})},
      {"each key of a chain raises the shorter families after it",
       dos({"[s]"}),
       {cmd(Op::AddNumberedKey, "[s]", "Group", "a"), cmd(Op::AddNumberedKey, "[s]", "Group1", "b"),
        cmd(Op::AddNumberedKey, "[s]", "GROUP12", "c")},
       dos({"[s]", "GROUP121=c", "Group122=b", "Group123=a"})},
      {"in a new section too",
       std::nullopt,
       {cmd(Op::AddNumberedKey, "[n]", "key", "a"), cmd(Op::AddNumberedKey, "[N]", "Key1", "b")},
       dos({"[N]", "Key11=b", "key12=a"})},
      {"a key that \"+\" adds, written after the numbered one",
       dos({"[s]", "Port1=a"}),
       {cmd(Op::AddKey, "[s]", "Port2", "y"), cmd(Op::AddNumberedKey, "[s]", "Port", "x")},
       dos({"[s]", "Port1=a", "Port3=x", "Port2=y"})},
      {"a key that \"+\" adds, written in front of the numbered one",
       dos({"[s]", "Port1=a"}),
       {cmd(Op::AddNumberedKey, "[s]", "Port", "x"), cmd(Op::AddKey, "[s]", "Port2", "y")},
       dos({"[s]", "Port1=a", "Port2=y", "Port3=x"})},
      {"keys that other adding commands write count as they read back, without their blanks",
       "",
       {cmd(Op::AddNumberedKey, "[n]", "Dev", "x"), cmd(Op::InsertKey, "[n]", " dev1 ", "a"),
        cmd(Op::AppendListValue, "[n]", "DEV2", ",b"), cmd(Op::AddKey, "[n]", "Dev3", "c", false)},
       dos({"[n]", "Dev3=c", "DEV2=,b", " dev1 =a", "Dev4=x"})},
  });

  // However the commands are ordered, no key stands twice in the section.
  const std::vector<std::string> files = {dos({"[s]"}), dos({"[s]", "GRoUP32767=z"}),
                                          dos({"[s]", "Group3=z", "group34=z"})};
  // The stems overlap on purpose: Group33 is number 33 of gROUp and number 3 of Group3, and what
  // GROUP32 writes belongs to both of these as well.
  std::vector<CommandEntry> entries = {
      cmd(Op::AddNumberedKey, "[s]", "gROUp", "a"), cmd(Op::AddNumberedKey, "[s]", "Group3", "b"),
      cmd(Op::AddNumberedKey, "[S]", "GROUP32", "c"), cmd(Op::AddKey, "[s]", "Group33", "d"),
      cmd(Op::AddNumberedKey, "[s]", "Group3", "e")};
  // The values a to e are all different, which gives the entries a strict order. Equal values
  // would make next_permutation treat two commands as interchangeable and leave out orders.
  const auto byValue = [](const CommandEntry& a, const CommandEntry& b) {
    return a.value.view() < b.value.view();
  };
  // next_permutation stops after the last order, so only a start from the sorted one visits all
  // 120. With three old files that makes 360 runs.
  std::sort(entries.begin(), entries.end(), byValue);
  // The test comes at the end of the loop so that the sorted order is run too.
  do {
    for (const std::string& file : files) {
      const std::string written = rewrite(file, entries);
      // One set is enough because the old files and all the commands name the same section, which
      // differs only in letter case.
      std::set<std::string> keys;
      std::size_t lines = 0;
      for (std::size_t start = 0; start < written.size(); ++lines) {
        // Relies on every line of the new text ending in CR LF, which holds because the old files
        // here are built by dos().
        const std::size_t end = written.find("\r\n", start);
        const std::string line = written.substr(start, end - start);
        start = end + 2;
        if (lines > 0) {
          // Keys are compared in capitals because the INI rules ignore letter case: GROUP33 and
          // Group33 would be the same key twice.
          EXPECT_TRUE(keys.insert(upperCase(line.substr(0, line.find('=')))).second)
              << line << " twice in\n"
              << written;
        }
      }
    }
  } while (std::next_permutation(entries.begin(), entries.end(), byValue));
}

// Covers the commands that remove lines or change only their leading ";". Apart from that
// character, commenting leaves a line as it was, blanks included, whereas replacing a value closes
// up the blanks around "=".
TEST_F(RewritePassTest, DeletingCommentingAndUncommentingKeys) {
  // The family of "Group" takes in Group itself and Group12 but not Groupx, since only digits may
  // follow. With a value, trailing digits and the blank in front of them are ignored, so "X 7"
  // matches x. A commented key is what follows exactly one ";": "; Font" has a blank in its key
  // and is not "font", and ";;a=b" is found as ";a". An empty key makes a family of bare numbers,
  // so 123=x goes and k=1 stays.
  expectCases({
      {"~ drops the whole family",
       dos({"[s]", "Group=1", "Group1=2", "group12=3", "Groupx=4", "Grouping=5", "Gr=6"}),
       {cmd(Op::DeleteNumberedKeys, "[s]", "Group")},
       dos({"[s]", "Groupx=4", "Grouping=5", "Gr=6"})},
      {"~ with a value ignores the value's trailing digits",
       dos({"[s]", "Group3=x", "Group4=X 7", "Group5=y", "Other=x"}),
       {cmd(Op::DeleteNumberedKeyIfValue, "[s]", "Group", "x")},
       dos({"[s]", "Group5=y", "Other=x"})},
      {"- with a value ignores letter case, _ does not",
       dos({"[s]", "a=V", "b=V", "c=w"}),
       {cmd(Op::DeleteKeyIfValue, "[s]", "a", "v"), cmd(Op::DeleteKeyIfValueExact, "[s]", "b", "v"),
        cmd(Op::DeleteKeyIfValue, "[s]", "c", "v")},
       dos({"[s]", "b=V", "c=w"})},
      {"# comments out by key, or by key and value",
       dos({"[s]", "a=1", "b=1", "b=2", "  c = 3"}),
       {cmd(Op::CommentKey, "[s]", "a"), cmd(Op::CommentKeyIfValue, "[s]", "b", "2"),
        cmd(Op::CommentKey, "[s]", "C")},
       dos({"[s]", ";a=1", "b=1", ";b=2", ";  c = 3"})},
      {"@ uncomments one \";\" of a commented key, by key or by key and value",
       dos({"[s]", ";Font=Helv", "; Font=Helv", ";;a=b", ";k=V", ";k=w", "Font=x"}),
       {cmd(Op::UncommentKey, "[s]", "font"), cmd(Op::UncommentKey, "[s]", ";a"),
        cmd(Op::UncommentKeyIfValue, "[s]", "k", "v")},
       dos({"[s]", "Font=Helv", "; Font=Helv", ";a=b", "k=V", ";k=w", "Font=x"})},
      {"commands act only in the section they name",
       dos({"[s]", "a=1", "[t]", "a=1"}),
       {cmd(Op::DeleteKey, "[t]", "a")},
       dos({"[s]", "a=1", "", "[t]"})},
      {"key lines in front of the first header belong to the empty section",
       dos({"123=x", "k=1", "[s]", "k=1"}),
       {cmd(Op::DeleteNumberedKeys, "", ""), cmd(Op::DeleteKey, "[s]", "k")},
       dos({"k=1", "[s]"})},
  });
}

// Covers commands on a whole section and what becomes of key commands and additions for it. A
// commented header such as ";[Fonts]" still begins a section, with the usual blank line in front.
TEST_F(RewritePassTest, WholeSections) {
  // Two comments stand at the end of [Fonts] to show that they belong to the section above them
  // and are deleted with it, not kept for [Next].
  const std::string fonts =
      dos({"[A]", "x=1", "[Fonts]", "a=1", ";c", ";long comment", "[Next]", "b=1"});
  // Commenting out a section wins over a delete of one of its keys, even a later one: a=1 becomes
  // ;a=1. Only commands that uncomment or add bring a commented header back; a CommentKey naming
  // [Fonts] leaves it alone. A section that was deleted or commented out takes no additions at its
  // old place, so they follow at the end of the file under a new header in the command's spelling,
  // such as [fonts].
  expectCases({
      {"- drops the header, key lines and comments up to the next header",
       fonts,
       {cmd(Op::DeleteSection, "[fonts]")},
       dos({"[A]", "x=1", "", "[Next]", "b=1"})},
      {"# comments out the header and key lines and leaves comments alone",
       fonts,
       {cmd(Op::CommentSection, "[Fonts]"), cmd(Op::DeleteKey, "[Fonts]", "a")},
       dos({"[A]", "x=1", "", ";[Fonts]", ";a=1", ";c", ";long comment", "", "[Next]", "b=1"})},
      {"@ revives a commented section; its comments lose their \";\"",
       dos({";[Fonts]", ";font=Helv", ";old value", "; x", "[B]"}),
       {cmd(Op::UncommentSection, "[Fonts]")},
       dos({"[Fonts]", "font=Helv", "old value", " x", "", "[B]"})},
      {"uncommenting a key revives the header; other lines stay commented",
       dos({"[A]", ";[Fonts]", ";font=Helv", ";other=1"}),
       {cmd(Op::UncommentKey, "[Fonts]", "font")},
       dos({"[A]", "", "[Fonts]", "font=Helv", ";other=1"})},
      {"adding to a commented section revives its header and adds at its end",
       dos({";[Fonts]  ", ";font=Helv", "[B]"}),
       {cmd(Op::AddKey, "[Fonts]", "k", "v")},
       dos({"[Fonts]", ";font=Helv", "k=v", "", "[B]"})},
      {"a commented header stays when nothing names its section",
       dos({";[Fonts]", ";font=Helv"}),
       {cmd(Op::CommentKey, "[Fonts]", "font"), cmd(Op::UncommentKey, "[Other]", "font")},
       dos({";[Fonts]", ";font=Helv"})},
      {"delete and comment do not act on a commented header",
       dos({";[Fonts]", "a=1"}),
       {cmd(Op::DeleteSection, "[Fonts]"), cmd(Op::CommentSection, "[Fonts]")},
       dos({";[Fonts]", "a=1"})},
      // Additions must not land in the section in front or among commented lines.
      {"additions for a deleted section get a header of their own",
       dos({"[A]", "x=1", "[Fonts]", "k=old", "[B]", "b=1"}),
       {cmd(Op::AddKey, "[Fonts]", "k", "v"), cmd(Op::DeleteSection, "[Fonts]")},
       dos({"[A]", "x=1", "", "[B]", "b=1", "", "[Fonts]", "k=v"})},
      {"additions for a commented-out section get a header of their own",
       dos({"[Fonts]", "k=old"}),
       {cmd(Op::CommentSection, "[Fonts]"), cmd(Op::AddNumberedKey, "[fonts]", "k", "v")},
       dos({";[Fonts]", ";k=old", "", "[fonts]", "k1=v"})},
      {"... and so do additions for a deleted last section",
       dos({"[Fonts]", "k=old"}),
       {cmd(Op::DeleteSection, "[Fonts]"), cmd(Op::AddKey, "[Fonts]", "k", "v")},
       dos({"[Fonts]", "k=v"})},
  });
}

TEST_F(RewritePassTest, ListEdits) {
  // The separator is part of the command's value. Appending ",x" to a,b gives a,b,x, while a bare
  // x is joined with a blank: "a b" becomes "a b x". Elements are compared without regard to
  // letter case, so ",x" finds the X in a,X and the line stays. A missing key is created by append
  // and prepend, with the separator left in (k=,x), but not by remove.
  expectCases({
      {"append with and without a comma; prepend with the command's spelling",
       dos({"[windows]", "Devices=a,b", "run=a b", "LOAD=clock.exe", "Path=a,b"}),
       {cmd(Op::AppendListValue, "[windows]", "Devices", ",x"),
        cmd(Op::AppendListValue, "[windows]", "run", "x"),
        cmd(Op::PrependListValue, "[windows]", "load", "nwpopup.exe"),
        cmd(Op::PrependListValue, "[windows]", "Path", "x,")},
       dos({"[windows]", "Devices=a,b,x", "run=a b x", "load=nwpopup.exe clock.exe",
            "Path=x,a,b"})},
      {"an element already there changes nothing and adds nothing",
       dos({"[s]", "Devices=a,X", "Path=Y,b"}),
       {cmd(Op::AppendListValue, "[s]", "Devices", ",x"),
        cmd(Op::PrependListValue, "[s]", "Path", "y,")},
       dos({"[s]", "Devices=a,X", "Path=Y,b"})},
      {"a key not there is added with its separator",
       dos({"[s]"}),
       {cmd(Op::AppendListValue, "[s]", "k", ",x"), cmd(Op::PrependListValue, "[s]", "p", "x,")},
       dos({"[s]", "p=x,", "k=,x"})},
      {"remove takes the element and the separator in front; nothing is added",
       dos({"[s]", "k=a,b,c", "K=c"}),
       {cmd(Op::RemoveListValue, "[s]", "k", "b"), cmd(Op::RemoveListValue, "[s]", "x", "b")},
       dos({"[s]", "k=a,c", "K=c"})},
  });
}

// Fixes the order of the steps: rules first change a line as read, then it is judged as blank,
// header or key, and only then do commands see it. Text that comes from commands never passes
// through the rules.
TEST_F(RewritePassTest, ReplaceRulesActOnReadLinesOnly) {
  // In the first row the rule for [OLD] still applies to the header itself and turns it into
  // [New]. From there on the section is [New], so the rule no longer matches and Old=1 below it
  // stays, while the addition for [New] finds its place.
  expectCases({
      {"a rule renames a header; the section is then the new one",
       dos({"[Old]", "Old=1", "[Other]", "Old=1"}),
       {cmd(Op::AddKey, "[New]", "k", "v")},
       dos({"[New]", "Old=1", "k=v", "", "[Other]", "Old=1"}),
       {rule("[OLD]", "OLD", "New")}},
      {"rules reach comments and the lines in front of the first header; added lines and "
       "new headers are left alone",
       dos({"old=1", ";old", "[s]"}),
       {cmd(Op::AddKey, "[s]", "old", "old"), cmd(Op::AddKey, "[old]", "k", "old")},
       dos({"new=1", ";new", "[s]", "old=old", "", "[old]", "k=old"}),
       {rule("[]", "OLD", "new")}},
      {"a line that a rule empties is a blank line and goes",
       dos({"[s]", "junk", "a=1"}),
       {},
       dos({"[s]", "a=1"}),
       {rule("[S]", "JUNK", "")}},
      {"commands see the line as the rules left it",
       dos({"[s]", "k=old"}),
       {cmd(Op::DeleteKeyIfValue, "[s]", "k", "new")},
       dos({"[s]"}),
       {rule("[S]", "OLD", "new")}},
  });
}

TEST_F(RewritePassTest, SetEnvironmentCopiesTheValue) {
  // A reference, so the comparison further down sees what the run has set and removed.
  auto& variables = platform.shellVariables.variables;
  // Set beforehand to show that an empty value in the INI file removes the variable instead of
  // leaving the old one.
  variables["GONE"] = "old";
  // The command's value is the name of the variable, not a new value for the key, so the file must
  // come out unchanged.
  EXPECT_EQ(rewrite(dos({"[Net]", "User=joe", "Name=a", "Name=b", "Empty="}),
                    {cmd(Op::SetEnvironment, "[Net]", "User", "USR"),
                     cmd(Op::SetEnvironment, "[Net]", "name", "NAME"),
                     cmd(Op::SetEnvironment, "[Net]", "Empty", "GONE"),
                     cmd(Op::SetEnvironment, "[Net]", "Missing", "MISSING")}),
            dos({"[Net]", "User=joe", "Name=a", "Name=b", "Empty="}));
  // NAME holds b because the key stands twice and the later line overwrites the earlier. GONE has
  // been removed, and MISSING was not created because no line has that key.
  EXPECT_EQ(variables, (std::map<std::string, std::string>{{"USR", "joe"}, {"NAME", "b"}}));
  EXPECT_EQ(console(), "");

  // From here on setting a variable fails. The run goes on and only prints a message, which the
  // silent option suppresses.
  platform.shellVariables.full = true;
  rewrite(dos({"[Net]", "User=ann"}), {cmd(Op::SetEnvironment, "[Net]", "User", "USR")});
  EXPECT_EQ(console(), "Environment NOT set !!!\n");
  platform.runtime.options.silent = true;
  EXPECT_EQ(rewrite(dos({"[Net]", "User=ann"}), {cmd(Op::SetEnvironment, "[Net]", "User", "USR")}),
            dos({"[Net]", "User=ann"}));
  EXPECT_EQ(console(), "");
}

TEST_F(RewritePassTest, LineEndsFollowTheFirstLine) {
  // Added lines, blank lines and new headers take the same line end as the copied ones.
  EXPECT_EQ(rewrite(unix({"[s]", "k=1"}),
                    {cmd(Op::AddKey, "[s]", "x", "1"), cmd(Op::AddKey, "[t]", "y", "2")}),
            unix({"[s]", "k=1", "x=1", "", "[t]", "y=2"}));
  // The first line decides even when it is blank and is itself dropped: the leading LF turns the
  // CR LF lines after it into LF lines.
  EXPECT_EQ(rewrite("\n[s]\r\nk=1\r\n", {cmd(Op::AddKey, "[s]", "x", "1")}),
            unix({"[s]", "k=1", "x=1"}));
  EXPECT_EQ(rewrite("[s]\r\nk=1\n", {cmd(Op::AddKey, "[s]", "x", "1")}),
            dos({"[s]", "k=1", "x=1"}));
  // A single line without a line end gives nothing to go by, and CR LF is used.
  EXPECT_EQ(rewrite("[s]", {cmd(Op::AddKey, "[s]", "x", "1")}), dos({"[s]", "x=1"}));
}

TEST_F(RewritePassTest, LongLinesAreKeptWhole) {
  // With its key the line has 302 characters, and 304 once ",x" is appended. Copying, commenting
  // out, appending and replacing must each keep the whole of it.
  const std::string value(300, 'v');
  const std::string line = "k=" + value;
  EXPECT_EQ(rewrite(dos({"[s]", line, "c=" + value, ";" + value}),
                    {cmd(Op::AppendListValue, "[s]", "k", ",x"), cmd(Op::CommentKey, "[s]", "c")}),
            dos({"[s]", line + ",x", ";c=" + value, ";" + value}));
  EXPECT_EQ(rewrite(dos({"[s]", line}), {}, {rule("[]", "K=", "key=")}),
            dos({"[s]", "key=" + value}));
}

TEST_F(RewritePassTest, LinesLongerThanOneMebibyteEndTheRun) {
  // Each rule doubles the number of x, so after 20 rules the line holds 1,048,576 of them plus
  // "k=" and passes 1 MiB. Thirty rules leave a margin. This needs a rule to replace every x of
  // the line but not to look again at the text it has just put in.
  rewrite(dos({"[s]", "k=x", "a=1"}), {}, std::vector<ReplaceEntry>(30, rule("[]", "X", "xx")));
  EXPECT_EQ(exitCode, kLineTooLong);
  EXPECT_EQ(console(),
            "Runtime error 201: a replacement makes a line of <OLD.bak> longer than 1 MiB\n");
  // The new file stops short of the line; nothing cut is ever written.
  EXPECT_EQ(platform.files.files["NEW.INI"].find("k="), std::string::npos);

  // Here the line is too long as read, one character over the limit and with no rule involved. It
  // must end the run with the same code.
  rewrite(dos({"[s]", std::string(kMaxIniLineLength + 1, 'x')}), {});
  EXPECT_EQ(exitCode, kLineTooLong);
}

// Lines of sections that nothing touches are copied in blocks straight from the read buffer. A
// one-byte buffer never holds a whole line, so every line then takes the line by line path: each
// buffer size must give its bytes, messages and exit code, wherever the buffer's edges fall.
TEST_F(RewritePassTest, BlocksOfUntouchedLinesAreWrittenAsTheLinePathWritesThem) {
  // With 305 characters it is longer than every buffer size tried below except the largest, so it
  // spans many refills.
  const std::string longLine = "long=" + std::string(300, 'v');
  // Some entries are used again by index at the end of the test, so new ones belong at the end of
  // the list. The texts gather what a block copy could get wrong: mixed line ends, blanks to trim,
  // Ctrl-Z, headers that only look like headers, and a line over the limit.
  const std::vector<std::string> oldInis = {
      dos({"[s]", "a=1", "b=2", "[t]", "k=1", "a=1", "[u]", "z=1", "y=2"}),
      "[s]\r\na=1\nb=2\r\nc=3\rd=4\r\ne=5\r\r\nf=6\n\n[t]\nk=1\r[u]\r\nz=1",  // mixed ends
      "a=1\nb=2\r\nc=3\rd=4\n[t]\r\nk=1\n[u]\nz=1\r\ny=2\n",                  // an LF file
      dos({"a=1 ", "b=2\t", "", "  ", "\t", "c=3", "[t]", "k=1  ", "[u]", "z=1\t "}),
      dos({"[s]", "a=1", "b=2\x1a", "c=3", "[t]", "k=1"}),  // Ctrl-Z in a block
      dos({"[s]", "a=1", "\x1a[t]", "k=1"}),
      "[s]\r\na=1\r\n\x1a",
      dos({"[s]", " [t]", "k=1", "\t[t]", "a=1", "[t]", "k=1", " [u]", "a=1"}),  // blanks first
      dos({"[s]", ";c", ";[t]", "k=1", ";", ";[", "; [u]", ";long comment", "[u]", ";[s]", "a=1"}),
      dos({"x=1", "[T]", "k=1", "[", "a=1", "[t] ", "k=1", "[t]x", "k=1"}),
      dos({"[s]", longLine, "[t]", longLine, "[u]", longLine}),
      std::string("[s]\r\na\0b=1\r\n[t]\r\nk\0=1\r\n", 24),
      "[s]\r\na=1\r\nb=2",  // no line end at the end
      "",
      "\r\n\r\n",
      dos({"[s]", "a=1", std::string(kMaxIniLineLength + 1, 'x'), "b=2"}),  // too long
  };
  // Each set leaves some sections unnamed, and the first names none, so copied blocks and lines
  // handled one by one meet at different places in the same file.
  const std::vector<std::vector<CommandEntry>> commandSets = {
      {},
      {cmd(Op::AddKey, "[t]", "k", "2"), cmd(Op::DeleteKey, "[t]", "a"),
       cmd(Op::UncommentKey, "[s]", "c")},
      {cmd(Op::CommentSection, "[t]"), cmd(Op::AddKey, "", "x", "2")},
      {cmd(Op::DeleteSection, "[t]"), cmd(Op::AddKey, "[u]", "n", "1")},
  };
  // The "[T]" rule touches one section; the "[]" rule touches all of them and so leaves nothing
  // that could be copied unseen.
  const std::vector<std::vector<ReplaceEntry>> ruleSets = {
      {}, {rule("[T]", "1", "one")}, {rule("[]", "=", " = ")}};
  for (const std::string& oldIni : oldInis) {
    for (const auto& entries : commandSets) {
      for (const auto& rules : ruleSets) {
        // The one-byte run supplies the expected result, so the loop proves only that all sizes
        // agree. The fixed texts after it show that the result itself is right.
        readBufferSize = 1;
        const std::string expected = rewrite(oldIni, entries, rules);
        // Must be a copy: console() returns a reference to text that the next rewrite() clears.
        const std::string expectedConsole = console();
        const int expectedExit = exitCode;
        // The small sizes put the end of the buffer inside headers, keys and CR LF pairs; the
        // largest takes in whole files at once.
        for (std::size_t size : {2, 3, 4, 5, 6, 7, 8, 11, 13, 16, 17, 31, 64, 1 << 20}) {
          readBufferSize = size;
          EXPECT_EQ(rewrite(oldIni, entries, rules), expected)
              << "buffer " << size << ", old file \"" << oldIni.substr(0, 80) << '"';
          EXPECT_EQ(console(), expectedConsole);
          EXPECT_EQ(exitCode, expectedExit);
        }
      }
    }
  }
  // What the line path makes of such files, for the record.
  readBufferSize = kReadBufferSize;
  // A lone CR ends a line as well, so c=3 and d=4 come apart. The extra CR in front of a CR LF
  // makes a blank line, which is dropped. All lines are written with CR LF, the end of the first
  // one.
  EXPECT_EQ(rewrite(oldInis[1], {}), dos({"[s]", "a=1", "b=2", "c=3", "d=4", "e=5", "f=6", "",
                                          "[t]", "k=1", "", "[u]", "z=1"}));
  EXPECT_EQ(rewrite(oldInis[2], {}),
            unix({"a=1", "b=2", "c=3", "d=4", "[t]", "k=1", "", "[u]", "z=1", "y=2"}));
  // Ctrl-Z ends the file even in the middle of a line: b=2 is kept, and everything behind the
  // mark, [t] included, is gone.
  EXPECT_EQ(rewrite(oldInis[4], {}), dos({"[s]", "a=1", "b=2"}));
  // A bracket with a blank or tab in front does not start a section. The a=1 under "\t[t]"
  // therefore still belongs to [s] and survives, while the one under " [u]" belongs to [t] and is
  // deleted.
  EXPECT_EQ(rewrite(oldInis[7], {cmd(Op::DeleteKey, "[t]", "a")}),
            dos({"[s]", " [t]", "k=1", "\t[t]", "a=1", "", "[t]", "k=1", " [u]"}));
}

TEST_F(RewritePassTest, UnknownOperationIsInternalError4) {
  CommandEntry odd = cmd(Op::AddKey, "[s]", "k", "v");
  // A value outside the enumeration, which only a programming error could put into an entry. The
  // old file contains the section and key it names.
  odd.operation = static_cast<Op>(42);
  rewrite(dos({"[s]", "k=1"}), {odd});
  // Ends the run through ProgramExit like the other fatal errors, with the number in the message
  // as exit code.
  EXPECT_EQ(exitCode, 4);
  EXPECT_EQ(console(), "Internal error 4\n");
}

// Guards the running time as well as the result. No limit is checked, but comparing each of the
// 200,000 old lines with each of the 150,000 commands would take 30 billion steps and make the
// test crawl.
TEST_F(RewritePassTest, ManyNewSectionsAndManyLines) {
  // 100,000 additions, each to a section of its own, beside an old file of 100,000 sections.
  std::vector<CommandEntry> entries;
  std::string oldIni;
  std::string expected;
  constexpr int kCount = 100000;
  for (int i = 0; i < kCount; ++i) {
    const std::string n = std::to_string(i);
    oldIni += "[old" + n + "]\r\nk=" + n + "\r\n";
    // Every odd section has its k replaced by x and every even one keeps its number. Only the very
    // first header has no blank line in front.
    expected += (i ? "\r\n[old" : "[old") + n + "]\r\nk=" + (i % 2 ? "x" : n) + "\r\n";
    // The pointers are valid only until the end of this statement, so an entry has to hold its own
    // text.
    entries.push_back(cmd(Op::AddKey, ("[new" + n + "]").c_str(), "k", n.c_str()));
    if (i % 2)
      entries.push_back(cmd(Op::AddKey, ("[old" + n + "]").c_str(), "k", "x"));
  }
  // New sections follow the old ones in reverse CMD order, from [new99999] down to [new0].
  for (int i = kCount; i-- > 0;)
    expected += "\r\n[new" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
  EXPECT_EQ(rewrite(oldIni, std::move(entries)), expected);
  // Both kinds of command must be marked: those that replaced a value in an old section and those
  // that were written out as new sections.
  for (const CommandEntry& entry : commands.entries)
    EXPECT_TRUE(entry.done);
}

}  // namespace
}  // namespace ormiva
