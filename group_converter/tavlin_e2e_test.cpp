// Runs the real tavlin executable on fixture files and checks output, exit codes and bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "testing/tavlin_run.h"

namespace tavlin::test {
namespace {

namespace fs = std::filesystem;

// The sample and test data folders are only read here; tests work on copies in a
// TemporaryDirectory, so the fixtures stay the same from run to run.
const fs::path kSamples = TAVLIN_SAMPLES;
const fs::path kTestData = TAVLIN_TESTDATA;
const fs::path kTools = kSamples / "win31igdrv" / "TOOLS.GRP";

/// Every line equal but the date line, which must have the C asctime form.
void expectSameGriButTheDate(const std::string& actual, const std::string& expected,
                             const std::string& what) {
  std::vector<std::string> actualLines = crlfLines(actual);
  std::vector<std::string> expectedLines = crlfLines(expected);
  // ASSERT leaves only this helper, not the calling test, and it keeps the index 3 below within
  // both lists.
  ASSERT_GE(actualLines.size(), 4u) << what;
  ASSERT_GE(expectedLines.size(), 4u) << what;
  // The day is padded with a space, not a zero: " 5" and "31" match, "05" does not. Seconds may
  // start with 6, which leaves room for a leap second.
  EXPECT_TRUE(std::regex_match(
      actualLines[3], std::regex("; Decompiled at (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                                 "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] "
                                 "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}")))
      << actualLines[3];
  // The date line has passed its own check, so it is blanked in both copies and the comparison
  // covers the remaining lines.
  actualLines[3] = expectedLines[3] = "";
  EXPECT_EQ(actualLines, expectedLines) << what;
  // The ending is checked on the raw text, so a missing last line break is caught however the text
  // was split into lines.
  EXPECT_EQ(actual.substr(actual.size() - 2), "\r\n") << what;
}

// Five arguments are the most runTavlin takes. The banner still appears because only a count of
// exactly 4 silences it without "/s"; with "x" alone it would be missing.
TEST(CommandLine, CreatingIgnoresTwoExtraArguments) {
  TemporaryDirectory dir;
  fs::copy_file(kTestData / "tagged.gri", dir / "tagged.gri");
  const RunResult run = runTavlin(dir.path(), {"/C", "tagged.grp", "tagged.gri", "x", "y"});
  EXPECT_EQ(run.output, kBanner + "10");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(readBytes(dir / "tagged.grp"), readBytes(kTestData / "tagged.grp"));
}

TEST(Decompiling, WritesEveryLineOfASampleGroup) {
  TemporaryDirectory dir;
  // The copy keeps its upper-case name because the GRI header repeats the name as typed, and the
  // expected text contains <TOOLS.GRP>.
  fs::copy_file(kTools, dir / "TOOLS.GRP");
  const RunResult run = runTavlin(dir.path(), {"/d", "TOOLS.GRP", "tools.gri"});
  EXPECT_EQ(run.output, kBanner);
  EXPECT_EQ(run.exitCode, 0);
  expectSameGriButTheDate(readBytes(dir / "tools.gri"), readBytes(kTestData / "tools.gri"),
                          "TOOLS.GRP");
}

TEST(Creating, LaysOutAGroupWithTagsByteForByte) {
  TemporaryDirectory dir;
  fs::copy_file(kTestData / "tagged.gri", dir / "tagged.gri");
  const RunResult created = runTavlin(dir.path(), {"/c", "tagged.grp", "tagged.gri"});
  EXPECT_EQ(created.output, kBanner + "10");
  EXPECT_EQ(created.exitCode, 0);
  EXPECT_EQ(readBytes(dir / "tagged.grp"), readBytes(kTestData / "tagged.grp"));
  EXPECT_FALSE(fs::exists(dir / "tagged.grb"));  // nothing to back up on the first run

  // Decompiled again, every field comes back; created again, the same bytes.
  ASSERT_EQ(runTavlin(dir.path(), {"/d", "tagged.grp", "again.gri"}).exitCode, 0);
  expectSameGriButTheDate(readBytes(dir / "again.gri"),
                          readBytes(kTestData / "tagged_decompiled.gri"), "tagged.grp");
  // The group is built under another name and must still equal tagged.grp, so neither the file
  // name nor the header comments of the GRI text may reach the group's bytes.
  ASSERT_EQ(runTavlin(dir.path(), {"/c", "again.grp", "again.gri"}).exitCode, 0);
  EXPECT_EQ(readBytes(dir / "again.grp"), readBytes(kTestData / "tagged.grp"));
}

TEST(RoundTrip, EverySampleKeepsEveryFieldThroughGriAndBack) {
  // This sample is listed by hand because the loop below compares the extension exactly and would
  // pass over a lower-case ".grp".
  std::vector<fs::path> samples = {kSamples / "wine_written.grp"};
  for (const auto& entry : fs::recursive_directory_iterator(kSamples)) {
    if (entry.path().extension() == ".GRP") {
      samples.push_back(entry.path());
    }
  }
  // The hand-listed sample plus at least ten found ones; without this check an empty sample folder
  // would let the test pass almost unrun.
  ASSERT_GE(samples.size(), 11u);
  for (const fs::path& sample : samples) {
    for (const bool commandSections : {false, true}) {
      const std::string what = sample.string() + (commandSections ? " /s" : "");
      // Each pass needs its own folder: a backup a.grb left by an earlier pass would spoil the
      // check of the backup below.
      TemporaryDirectory dir;
      fs::copy_file(sample, dir / "a.grp");
      // "/s" has to be the second argument, right after the direction, since runTavlin looks for
      // it only there.
      auto args = [&](const char* direction, const char* gri) {
        return commandSections ? std::vector<std::string>{direction, "/s", "a.grp", gri}
                               : std::vector<std::string>{direction, "a.grp", gri};
      };
      const RunResult first = runTavlin(dir.path(), args("/d", "first.gri"));
      EXPECT_EQ(first.output, kBanner) << what;
      ASSERT_EQ(first.exitCode, 0) << what;
      const RunResult created = runTavlin(dir.path(), args("/c", "first.gri"));
      EXPECT_EQ(created.output, kBanner + "10") << what;
      ASSERT_EQ(created.exitCode, 0) << what;
      // Creating over an existing a.grp moves the old group to a.grb, which must hold the sample's
      // bytes untouched.
      EXPECT_EQ(readBytes(dir / "a.grb"), readBytes(sample)) << what;
      // This reads the rebuilt a.grp. The two GRI texts are compared instead of the group bytes,
      // so the rebuilt group may be laid out differently as long as no field is lost.
      ASSERT_EQ(runTavlin(dir.path(), args("/d", "second.gri")).exitCode, 0) << what;
      expectSameGriButTheDate(readBytes(dir / "second.gri"), readBytes(dir / "first.gri"), what);
    }
  }
}

// The GRI header names the GRP file as typed; a name too long for a GRI line must not turn the
// rest of its comment into a key line that --strict refuses.
TEST(RoundTrip, AGroupWhosePathIsLongerThanAGriLineCreatesUnderStrict) {
  TemporaryDirectory dir;
  // Each folder name stays short enough for common file systems, while the path grows to 120 + 1 +
  // 120 + 10 = 251 characters. With "; Source File <" and ">" around it the line would take 267.
  const std::string folders = std::string(120, 'd') + "/" + std::string(120, 'e');
  fs::create_directories(dir / folders);
  const std::string grp = folders + "/TOOLS.GRP";
  fs::copy_file(kTools, dir / grp);
  ASSERT_EQ(runTavlin(dir.path(), {"/d", grp, "tools.gri"}).exitCode, 0);
  const std::vector<std::string> lines = crlfLines(readBytes(dir / "tools.gri"));
  ASSERT_GE(lines.size(), 8u);
  // The front of the path is dropped and its end kept: 18 characters up to the dots, 235 of the
  // path and the closing ">" make the 254 checked next.
  EXPECT_EQ(lines[6], "; Source File <..." + grp.substr(grp.size() - 235) + ">");
  EXPECT_EQ(lines[6].size(), 254u);

  // Long options are taken out before the arguments are counted, so "--strict" may stand between
  // the switch and the names and the count is still 3.
  const RunResult created = runTavlin(dir.path(), {"/c", "--strict", grp, "tools.gri"});
  EXPECT_EQ(created.output, kBanner + "10");
  EXPECT_EQ(created.exitCode, 0);
  // Only the last letter of the name is changed for the backup, and to a lower-case "b", hence the
  // mixed case of "GRb".
  EXPECT_EQ(readBytes(dir / (folders + "/TOOLS.GRb")), readBytes(kTools));
}

TEST(RoundTrip, SampleWithEmptySlotsRenumbersTagsWithTheItems) {
  TemporaryDirectory dir;
  fs::copy_file(kSamples / "dos_box" / "MAIN.GRP", dir / "main.grp");
  ASSERT_EQ(runTavlin(dir.path(), {"/d", "main.grp", "main.gri"}).exitCode, 0);
  const std::string gri = readBytes(dir / "main.gri");
  // Ten items, slots 10 to 15 empty; "Return to DOS_BOX" (slot 2) has its own directory.
  EXPECT_NE(gri.find("[Return to DOS_BOX]\r\nCommand=Z:\\AUTOEXEC.BAT\r\n"
                     "IconFile=C:\\WINDOWS\\PROGMAN.EXE\r\nIconPosX=246\r\nIconPosY=0\r\n"
                     "IconNr=38\r\nPath=Z:\\\r\n\r\n"),
            std::string::npos);
  // A section that follows an empty line is counted once per item; the six empty slots must not
  // add sections of their own.
  EXPECT_EQ(countOf(gri, "\r\n\r\n["), 10u);
}

TEST(DosNames, ADosBoxTreeIsReachedThroughDosDrives) {
  TemporaryDirectory dir;
  fs::create_directories(dir / "c/WINDOWS");
  fs::copy_file(kTools, dir / "c/WINDOWS/tools.grp");
  // Drive C is mapped to the folder "c", relative to the folder the run starts in.
  const RunSetup drives{.environment = {"DOS_DRIVES=C=c"}};

  // The group is stored as tools.grp but asked for in upper case, so the name must be found by
  // ignoring case. The new GRI file takes the spelling that was typed.
  const RunResult decompiled =
      runTavlin(dir.path(), {"/d", "C:\\WINDOWS\\TOOLS.GRP", "C:\\WINDOWS\\TOOLS.GRI"}, 0, drives);
  EXPECT_EQ(decompiled.output, kBanner);
  EXPECT_EQ(decompiled.exitCode, 0);
  // The GRI file names the GRP file as the user wrote it.
  std::string expected = readBytes(kTestData / "tools.gri");
  // The expected text was made from a plain file name; the 11 characters of "<TOOLS.GRP>" give way
  // to the full DOS name.
  expected.replace(expected.find("<TOOLS.GRP>"), 11, "<C:\\WINDOWS\\TOOLS.GRP>");
  expectSameGriButTheDate(readBytes(dir / "c/WINDOWS/TOOLS.GRI"), expected, "TOOLS.GRI");

  // Lower-case drive letters, other spellings and forward slashes must lead to the same files as
  // before.
  const RunResult created =
      runTavlin(dir.path(), {"/c", "c:\\windows\\tools.grp", "c:/Windows/Tools.Gri"}, 0, drives);
  EXPECT_EQ(created.output, kBanner + "10");
  EXPECT_EQ(created.exitCode, 0);
  EXPECT_EQ(readBytes(dir / "c/WINDOWS/tools.grb"), readBytes(kTools));
  // Just tools.grp, tools.grb and TOOLS.GRI: no temporary file is left behind and no second
  // spelling was created beside an existing file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "c/WINDOWS"), fs::directory_iterator()), 3);

  if (windowsHost()) {
    GTEST_SKIP()
        << "one spelling of a name only: the Windows file system ignores letter case itself";
  }
  // Two spellings of one name: neither is used, and nothing changes.
  fs::copy_file(kTools, dir / "c/WINDOWS/Tools.grp");
  // "C:NEW.GRI" has no slash after the drive and would land directly in the mapped folder, which
  // is where its absence is checked.
  const RunResult ambiguous =
      runTavlin(dir.path(), {"/d", "C:\\WINDOWS\\TOOLS.GRP", "C:NEW.GRI"}, 0, drives);
  EXPECT_EQ(ambiguous.output, kBanner + "Can't open inputfile <C:\\WINDOWS\\TOOLS.GRP>\n");
  EXPECT_EQ(ambiguous.exitCode, 4);
  EXPECT_FALSE(fs::exists(dir / "c/NEW.GRI"));

  // The first entry is valid, but "F" maps to nothing. One bad entry ends the run before either
  // file is opened, even though neither name uses drive F.
  const RunResult malformed =
      runTavlin(dir.path(), {"/c", "C:\\WINDOWS\\X.GRP", "C:\\WINDOWS\\TOOLS.GRI"}, 0,
                {.environment = {"DOS_DRIVES=C=c;F"}});
  EXPECT_EQ(malformed.output, kBanner + "Invalid DOS_DRIVES entry <F>\n");
  EXPECT_EQ(malformed.exitCode, 3);
  // The three files from before plus the Tools.grp copied in above; X.GRP must not have appeared.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "c/WINDOWS"), fs::directory_iterator()), 4);
}

/// A failing run: what it is, its arguments, and what it shows and ends with.
struct FailureCase {
  const char* what;
  std::vector<std::string> args;
  // Compared as a whole, banner included, so an extra or missing message also fails the case.
  std::string output;
  int exitCode;
};

/// Runs each case in a fresh folder of files that fail in every way, and checks that nothing
/// before the failing write changed.
void expectFailures(std::initializer_list<FailureCase> cases) {
  for (const FailureCase& c : cases) {
    TemporaryDirectory dir;
    fs::copy_file(kTools, dir / "main.grp");
    writeBytes(dir / "kept.gri", "old text\r\n");
    // 4 + 29 = 33 bytes with the right magic, so only the length can be at fault.
    writeBytes(dir / "short.grp", "PMCC" + std::string(29, '\0'));
    // 64 bytes, long enough for the header to be read, so the lower-case "c" in the magic is what
    // gets refused.
    writeBytes(dir / "lower.grp", "PMCc" + std::string(60, '\0'));
    writeBytes(dir / "small.gri", "[Group Info]\r\n[A]\r\n");
    std::string big = "[Group Info]\r\n";
    for (int i = 0; i < 85; ++i) {
      big += "[Item " + std::to_string(i) + "]\r\n";
    }
    writeBytes(dir / "big.gri", big);
    fs::create_directory(dir / "folder");
    // With its backup name taken, full.grp is opened through the link and written to the
    // full device.
    writeBytes(dir / "full.grb", "backup");
    // The only case that uses full.grp is skipped on Windows, so the link can be left out there.
    if (!windowsHost()) {
      fs::create_symlink("/dev/full", dir / "full.grp");
    }
    const std::string toolsBytes = readBytes(kTools);

    const RunResult run = runTavlin(dir.path(), c.args);
    EXPECT_EQ(run.output, c.output) << c.what;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    // Failures before a write change nothing: the old GRI text and the old group stay.
    EXPECT_EQ(readBytes(dir / "kept.gri"), "old text\r\n") << c.what;
    EXPECT_EQ(readBytes(dir / "main.grp"), toolsBytes) << c.what;
    // A backup here would mean the old group was renamed before the run was sure it could go on.
    EXPECT_FALSE(fs::exists(dir / "main.grb")) << c.what;
    // A backup that already exists must never be overwritten by a later run.
    EXPECT_EQ(readBytes(dir / "full.grb"), "backup") << c.what;
    EXPECT_TRUE(fs::is_directory(dir / "folder")) << c.what;
  }
}

TEST(Failures, EachEndsWithItsMessageAndExitCode) {
  // Exit codes tell the stages apart: 4 for an input that cannot be opened, 5 for a bad group, 6
  // for the GRI output, 2 for the group output and 1 for too many items. The bad-group cases aim
  // at kept.gri to show that the input is checked before an existing output is touched.
  expectFailures({
      {"missing GRP file",
       {"/d", "missing.grp", "kept.gri"},
       kBanner + "Can't open inputfile <missing.grp>\n",
       4},
      {"GRP file shorter than a header",
       {"/d", "short.grp", "kept.gri"},
       kBanner + "Inputfile error reading GRP Header\n",
       5},
      {"magic in the wrong case",
       {"/d", "lower.grp", "kept.gri"},
       kBanner + "Invalid GRP file\n",
       5},
      {"GRP file is a folder",
       {"/d", "folder", "kept.gri"},
       kBanner + "Can't open inputfile <folder>\n",
       4},
      {"GRI file in a missing folder",
       {"/d", "main.grp", "nowhere/out.gri"},
       kBanner + "Can't create outputfile <nowhere/out.gri>\n",
       6},
      {"missing GRI file", {"/c", "main.grp", "missing.gri"}, kBanner + "Can't open GRI-File\n", 4},
      {"GRI file is a folder", {"/c", "main.grp", "folder"}, kBanner + "Can't open GRI-File\n", 4},
      {"85 items",
       {"/c", "main.grp", "big.gri"},
       kBanner + "Not enough memory to create GRP file\n",
       1},
      // A folder is no old group to back up: it keeps its name, and no file can take it.
      {"GRP file is a folder",
       {"/c", "folder", "small.gri"},
       kBanner + "Can't create outfile <folder>\n",
       2},
      {"GRP name of a folder with its slash",
       {"/c", "folder/", "small.gri"},
       kBanner + "Can't create outfile <folder/>\n",
       2},
      {"GRP file in a missing folder",
       {"/c", "nowhere/x.grp", "small.gri"},
       kBanner + "Can't create outfile <nowhere/x.grp>\n",
       2},
  });
}

TEST(Failures, AFullDiskEndsWithItsMessageAndExitCode) {
  if (windowsHost()) {
    GTEST_SKIP() << "no /dev/full and no symbolic links to it on Windows";
  }
  // /dev/full opens like any file and refuses the data with ENOSPC, so these runs get past opening
  // the output and fail while writing, unlike the cases above.
  expectFailures({
      {"GRI file on a full disk",
       {"/d", "main.grp", "/dev/full"},
       kBanner + "Can't write outputfile </dev/full>: No space left on device\n",
       6},
      {"GRP file on a full disk",
       {"/c", "full.grp", "small.gri"},
       kBanner + "0-1\nCan't write outfile <full.grp>: No space left on device\n",
       2},
  });
}

}  // namespace
}  // namespace tavlin::test
