/*
 * Runs processPair over memory files and checks exit codes, console text, pauses and the files
 * left behind. PairRun joins a fake platform, a layer that makes chosen file operations fail, and
 * a runtime working through that layer. A test arranges files and options, calls run, then reads
 * the fakes directly, past the failing layer. Where a test must show that something was not even
 * tried, it walks the layer's log of operations. The tests of the handed-over result use a
 * collecting console in place of the fake one.
 */
#include "front_end/pair.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "base/dos_file_names.h"
#include "base/program_exit.h"
#include "front_end/collecting_console.h"
#include "platform/file_replacement.h"
#include "platform/testing/faulty_file_system.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using Files = std::map<std::string, std::string>;
using platform::testing::FileOperation;

// The two contents differ in the value of k, so a test can tell whether the backup is the fresh
// one or the one from before the run.
const char kIni[] = "[s]\r\nk=old\r\n";
const char kOldBackup[] = "[s]\r\nk=older\r\n";

/// processPair on WIN.INI and A.CMD over memory files, with chosen operations failing.
struct PairRun {
  // The order of these members matters: files is built from platform, and runtime from both, and
  // C++ initializes members in the order they are declared.
  testing::FakePlatform platform;
  platform::testing::FaultyFileSystem files{platform.files};
  Runtime runtime = platform.runtimeOver(files);

  // With these defaults a successful run leaves WIN.INI as [s] and k=new, and the content of kIni
  // in ./WIN.bak.
  PairRun() { platform.files.files = {{"A.CMD", "+[s]k=new\r\n"}, {"WIN.INI", kIni}}; }

  void failOn(FileOperation::Kind kind, const std::string& name) {
    // Both values are captured by copy because the function is called long after failOn has
    // returned. Kind and name must both match, so a failing Close of WIN.INI leaves the Close of
    // the new file working. A second call to failOn replaces the first.
    files.shouldFail = [kind, name](const FileOperation& op) {
      return op.kind == kind && op.name == name;
    };
  }
  // An ended run arrives here as a ProgramExit exception, so its code can be compared like a
  // return value; 0 stands for a normal return.
  int run(const char* iniName = "WIN.INI") {
    try {
      processPair(runtime, iniName, "A.CMD");
      return 0;
    } catch (const platform::ProgramExit& exit) {
      return exit.code;
    }
  }
};

TEST(ProcessPair, EachFailingStepLeavesTheStateBeforeIt) {
  // Only the old backup is gone once its deletion is done; the INI file is always back.
  struct Case {
    // The name is the one the failing operation is given, which may differ from the one in the
    // message: a failed Write on WIN.INI.ormiva-new is reported as can't write <WIN.INI>.
    FileOperation::Kind kind;
    const char* name;
    const char* message;
    Files left;
  };
  // A.CMD is in neither expected state, since it is taken out of the files before they are
  // compared.
  const Files before = {{"WIN.INI", kIni}, {"./WIN.bak", kOldBackup}};
  // Once ./WIN.bak has been deleted, a failure can bring back the INI file but not that backup.
  // The cases from Link onwards therefore expect this state, while a failed Remove still expects
  // both files.
  const Files rolledBack = {{"WIN.INI", kIni}};
  // The new file is complete before the old backup goes and the INI file becomes the backup.
  const Case cases[] = {
      {FileOperation::OpenRead, "A.CMD", "**** ERROR **** Can't open CMDFile <A.CMD>", before},
      {FileOperation::OpenRead, "WIN.INI", "**** ERROR **** Can't open <WIN.INI> for reading",
       before},
      {FileOperation::CreateNew, "WIN.INI.ormiva-new",
       "**** ERROR **** Can't open <WIN.INI> to write outputfile", before},
      {FileOperation::CopyAttributes, "WIN.INI",
       "**** ERROR **** Can't open <WIN.INI> to write outputfile", before},
      {FileOperation::Write, "WIN.INI.ormiva-new",
       "Runtime error 101: can't write <WIN.INI>: Input/output error", before},
      {FileOperation::Sync, "WIN.INI.ormiva-new",
       "Runtime error 101: can't write <WIN.INI>: Input/output error", before},
      {FileOperation::Close, "WIN.INI.ormiva-new",
       "Runtime error 101: can't close <WIN.INI>: Input/output error", before},
      {FileOperation::Close, "WIN.INI",
       "Runtime error 101: can't close <WIN.INI>: Input/output error", before},
      {FileOperation::Remove, "./WIN.bak",
       "**** ERROR **** Can't delete old backupfile <./WIN.bak>", before},
      {FileOperation::Link, "WIN.INI", "**** ERROR **** Can't rename <WIN.INI> to <./WIN.bak>",
       rolledBack},
      {FileOperation::Rename, "WIN.INI.ormiva-new",
       "Runtime error 101: can't write <WIN.INI>: Input/output error", rolledBack},
      {FileOperation::SyncFolder, "WIN.INI",
       "Runtime error 101: can't flush the folder of <WIN.INI>: Input/output error", rolledBack},
  };
  // Under silent the file errors print nothing, yet the exit code and the files left must be the
  // same as without it.
  for (bool silent : {false, true}) {
    for (const Case& c : cases) {
      PairRun pair;
      pair.platform.files.files["./WIN.bak"] = kOldBackup;
      pair.runtime.options.silent = silent;
      pair.failOn(c.kind, c.name);
      // The first letter sorts the messages: R begins "Runtime error", which ends with
      // kDiskWriteError, and an asterisk begins a file error, which ends with 1.
      const bool runtimeError = c.message[0] == 'R';
      EXPECT_EQ(pair.run(), runtimeError ? kDiskWriteError : 1) << c.message;
      Files left = pair.platform.files.files;
      left.erase("A.CMD");
      EXPECT_EQ(left, c.left) << c.message;
      // Run-time errors are reported under /s too.
      EXPECT_EQ(pair.platform.console.output,
                silent && !runtimeError ? "" : std::string(c.message) + "\n");
      // Only a file error that is shown pauses. A failed Remove pauses once when not silent, while
      // a failed Sync pauses in neither round.
      EXPECT_EQ(pair.platform.console.pauses, silent || runtimeError ? 0 : 1) << c.message;
    }
  }
}

TEST(ProcessPair, FailedRollBackSaysSoAndLeavesTheBackup) {
  // Without hard links the INI file is renamed to its backup; when the new file then can't take
  // its place and the old one can't go back, the new file stays beside the backup, so the next
  // run restores the backup.
  PairRun pair;
  pair.platform.files.hardLinks = false;
  // Operations carry the name being renamed from. Moving WIN.INI to its backup matches neither
  // name and succeeds; putting the new file in place and moving the backup back both fail.
  pair.files.shouldFail = [](const FileOperation& op) {
    return op.kind == FileOperation::Rename &&
           (op.name == "WIN.INI.ormiva-new" || op.name == "./WIN.bak");
  };
  EXPECT_EQ(pair.run(), kDiskWriteError);
  EXPECT_EQ(pair.platform.console.output,
            "Runtime error 101: can't write <WIN.INI>: Input/output error\n"
            "**** ERROR **** Can't rename <./WIN.bak> back to <WIN.INI>: Input/output error\n");
  // No WIN.INI is left. Its old content survives in the backup, and the finished new file beside
  // it marks the interrupted run.
  EXPECT_EQ(pair.platform.files.files, (Files{{"A.CMD", "+[s]k=new\r\n"},
                                              {"./WIN.bak", kIni},
                                              {"WIN.INI.ormiva-new", "[s]\r\nk=new\r\n"}}));
  // The second run starts on a fresh platform without faults, given just the files the first one
  // left. It restores k=old and then applies the command again, so backup and INI file end as
  // after an ordinary run.
  PairRun next;
  next.platform.files.files = pair.platform.files.files;
  next.runtime.options.verbose = true;
  EXPECT_EQ(next.run(), 0);
  EXPECT_EQ(
      next.platform.files.files,
      (Files{{"A.CMD", "+[s]k=new\r\n"}, {"./WIN.bak", kIni}, {"WIN.INI", "[s]\r\nk=new\r\n"}}));
}

TEST(ProcessPair, MissingIniFileKeepsTheOldBackup) {
  // The backup may be the only copy left by an earlier run that failed after its rename.
  PairRun pair;
  // Unlike after a failed roll-back, no .ormiva-new file stands beside the backup, so the run
  // doesn't restore from it and reports the INI file as missing.
  pair.platform.files.files = {{"A.CMD", "+[s]k=new\r\n"}, {"./WIN.bak", kOldBackup}};
  EXPECT_EQ(pair.run(), 1);
  EXPECT_EQ(pair.platform.console.output, "**** ERROR **** Can't find <WIN.INI>\n");
  EXPECT_EQ(pair.platform.files.files.at("./WIN.bak"), kOldBackup);
  EXPECT_EQ(pair.platform.files.files.count("WIN.INI"), 0u);
}

TEST(ProcessPair, CreatesMissingFileWithoutBackup) {
  PairRun pair;
  pair.platform.files.files.erase("WIN.INI");
  pair.runtime.options.createMissing = true;
  pair.runtime.options.verbose = true;
  EXPECT_EQ(pair.run(), 0);
  EXPECT_EQ(pair.platform.console.output, "Creating INI file <WIN.INI>\n");
  EXPECT_EQ(pair.platform.files.files.count("WIN.INI"), 1u);
  // There was no earlier INI file to keep, so no backup may appear.
  EXPECT_EQ(pair.platform.files.files.count("./WIN.bak"), 0u);

  PairRun failing;
  failing.platform.files.files.erase("WIN.INI");
  failing.runtime.options.createMissing = true;
  failing.failOn(FileOperation::CreateNew, "WIN.INI.ormiva-new");
  EXPECT_EQ(failing.run(), 1);
  EXPECT_EQ(failing.platform.console.output,
            "**** ERROR **** Can't create <WIN.INI> to write outputfile\n");

  // A failed write leaves no new file, under any name.
  PairRun full;
  full.platform.files.files.erase("WIN.INI");
  full.runtime.options.createMissing = true;
  // Three bytes are too few for the new content, [s] and k=new with their line ends, which takes
  // 12, so the write fails after the file has been created.
  full.files.diskSpace = 3;
  EXPECT_EQ(full.run(), kDiskWriteError);
  EXPECT_EQ(full.platform.console.output,
            "Runtime error 101: can't write <WIN.INI>: No space left on device\n");
  EXPECT_EQ(full.platform.files.files, (Files{{"A.CMD", "+[s]k=new\r\n"}}));
}

TEST(ProcessPair, FileThatCannotBeOpenedForWritingSaysWhyAndIsNeverEmptied) {
  // Without /N the reason is given; with /N it counts as missing, but is not made anew.
  for (bool createMissing : {false, true}) {
    PairRun pair;
    // The flag is on the file, not its folder, so replacing the file by a rename might still work;
    // the run has to refuse by itself.
    pair.platform.files.readOnly["WIN.INI"] = true;
    pair.runtime.options.createMissing = createMissing;
    EXPECT_EQ(pair.run(), 1);
    EXPECT_EQ(pair.platform.console.output,
              createMissing ? "**** ERROR **** Can't create <WIN.INI> to write outputfile\n"
                            : "**** ERROR **** Can't open <WIN.INI>: Permission denied\n");
    EXPECT_EQ(pair.platform.files.files.at("WIN.INI"), kIni);
  }
  // A file that is there but not readable and writable (write-only, say) is not created anew
  // over its content.
  PairRun pair;
  pair.runtime.options.createMissing = true;
  // Here only the check for reading and writing fails, and the file isn't marked read-only.
  // Creation must stop because the name exists, not because of that mark.
  pair.failOn(FileOperation::CanOpenReadWrite, "WIN.INI");
  EXPECT_EQ(pair.run(), 1);
  EXPECT_EQ(pair.platform.console.output,
            "**** ERROR **** Can't create <WIN.INI> to write outputfile\n");
  EXPECT_EQ(pair.platform.files.files.at("WIN.INI"), kIni);
}

TEST(ProcessPair, RefusesBakFileBeforeTouchingAnything) {
  // The second name shows that the extension is matched in any letter case and behind a folder.
  for (const char* name : {"WIN.bak", "./win.BAK"}) {
    PairRun pair;
    pair.platform.files.files[name] = kIni;
    EXPECT_EQ(pair.run(name), 1);
    EXPECT_EQ(pair.platform.console.output, "**** ERROR **** Can't modify <" + std::string(name) +
                                                ">, it would be its own backupfile\n");
    EXPECT_EQ(pair.platform.console.pauses, 1);
    // An empty log shows that the refusal rests on the name alone, before any file is opened.
    EXPECT_TRUE(pair.files.log.empty()) << "not even the CMD file is read";
    EXPECT_EQ(pair.platform.files.files.at(name), kIni);
  }
}

TEST(ProcessPair, NothingToDoLeavesFilesAlone) {
  PairRun pair;
  // A comment, a blank line and a section without a key together count as no commands.
  pair.platform.files.files["A.CMD"] = "; only a comment\r\n\r\n+[s]\r\n";
  pair.platform.files.files["./WIN.bak"] = kOldBackup;
  pair.runtime.options.verbose = true;
  pair.runtime.options.silent = true;
  EXPECT_EQ(pair.run(), 0);
  // Silent and verbose are both set, and the verbose message still appears.
  EXPECT_EQ(pair.platform.console.output, "No commands/replaces found\n");
  EXPECT_EQ(pair.platform.files.files.at("WIN.INI"), kIni);
  EXPECT_EQ(pair.platform.files.files.at("./WIN.bak"), kOldBackup);
  // WIN.INI is not even opened or looked up, because the commands are read first and there are
  // none.
  for (const FileOperation& op : pair.files.log)
    EXPECT_EQ(op.name, "A.CMD");
}

TEST(ProcessPair, ReplacesTheOldBackup) {
  PairRun pair;
  pair.platform.files.files["./WIN.bak"] = kOldBackup;
  pair.runtime.options.verbose = true;
  EXPECT_EQ(pair.run(), 0);
  // The compared line is 31 characters long with its line end; the verbose text about the edit
  // that follows is left out.
  EXPECT_EQ(pair.platform.console.output.substr(0, 31), "Deleting old backup :./WIN.bak\n");
  EXPECT_EQ(pair.platform.files.files.at("./WIN.bak"), kIni);
  EXPECT_EQ(pair.platform.files.files.count("WIN.INI"), 1u);
}

/// What processPair hands a collecting console for WIN.INI holding `ini` (none when absent) and
/// A.CMD holding `cmd`, described on one line.
std::string pairResult(const std::string* ini, const std::string& cmd, Options options) {
  // PairRun isn't used because the runtime must hold the collecting console. The files are reached
  // directly, with no failing layer between.
  testing::FakePlatform platform;
  CollectingConsole console;
  Runtime runtime{
      console, platform.environment, platform.files, platform.membership, platform.shellVariables,
      options};
  platform.files.files["A.CMD"] = cmd;
  // A null pointer means there is no INI file, which differs from an INI file with empty content.
  if (ini)
    platform.files.files["WIN.INI"] = *ini;
  processPair(runtime, "WIN.INI", "A.CMD");
  const RunResult result = console.result();
  EXPECT_EQ(result.pairs.size(), 1U);
  // EXPECT_EQ lets the test go on after a failure, so this keeps pairs[0] from being read out of
  // an empty list.
  if (result.pairs.empty())
    return {};
  const PairResult& pair = result.pairs[0];
  // A dash stands for an absent file or backup, and the words created, changed and diff appear
  // only when they apply. A pair skipped as unchanged reads "WIN.INI WIN.INI A.CMD backup -".
  return pair.iniName + " " + pair.file.value_or("-") + " " + pair.cmdName +
         (pair.created ? " created" : "") + (pair.changed ? " changed" : "") + " backup " +
         pair.backup.value_or("-") + (pair.diff.empty() ? "" : " diff");
}

TEST(ProcessPair, HandsOverWhatItDidByTheBytes) {
  Options json;
  json.json = true;
  Options skipping = json;
  skipping.skipUnchanged = true;
  const std::string same = "[s]\r\nk=old\r\n";
  // The command sets the value k already has, so the only change is that the rewrite drops this
  // last byte.
  const std::string ctrlZ = same + "\x1a";
  // Only the second line ends in a bare LF. The rewrite gives it CR LF, which is a change of bytes
  // though not of lines, so even skipUnchanged has to write the file.
  const std::string lf = "[s]\r\nk=old\n";
  struct Case {
    const std::string* ini;
    std::string cmd;
    Options options;
    const char* result;
  };
  // The same unchanged edit appears with json alone and with skipUnchanged. The first still
  // rewrites the file and makes a backup; the second leaves it, so its backup is a dash.
  const Case cases[] = {
      {&same, "+[s]k=old\r\n", json, "WIN.INI WIN.INI A.CMD backup ./WIN.bak"},
      // No line differs, but the bytes do: the file changed, and its diff is empty.
      {&ctrlZ, "+[s]k=old\r\n", json, "WIN.INI WIN.INI A.CMD changed backup ./WIN.bak"},
      {&lf, "+[s]k=old\r\n", skipping, "WIN.INI WIN.INI A.CMD changed backup ./WIN.bak"},
      {&same, "+[s]k=old\r\n", skipping, "WIN.INI WIN.INI A.CMD backup -"},
      {&same, "+[s]k=new\r\n", skipping, "WIN.INI WIN.INI A.CMD changed backup ./WIN.bak diff"},
      {nullptr, "; nothing\r\n", json, "WIN.INI - A.CMD backup -"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pairResult(c.ini, c.cmd, c.options), c.result) << c.cmd;
  // A created file is compared with empty old content, so it is changed and has a diff, but there
  // is nothing to back up.
  Options creating = json;
  creating.createMissing = true;
  EXPECT_EQ(pairResult(nullptr, "+[s]k=new\r\n", creating),
            "WIN.INI WIN.INI A.CMD created changed backup - diff");
}

TEST(ProcessPair, SkipUnchangedWritesNothingWhenNothingChanges) {
  PairRun pair;
  pair.platform.files.files["A.CMD"] = "+[s]k=old\r\n";
  // The run must end with 0 although its folder is marked read-only, so it can't depend on making
  // a file there.
  pair.platform.files.readOnlyFolder = true;
  pair.runtime.options.skipUnchanged = true;
  pair.runtime.options.verbose = true;
  const Files before = pair.platform.files.files;
  EXPECT_EQ(pair.run(), 0);
  // The replacement is still announced, since the edit is worked out in full before the contents
  // are compared.
  EXPECT_EQ(pair.platform.console.output, "Replacing <k=old> with <old>\nNo change to <WIN.INI>\n");
  EXPECT_EQ(pair.platform.files.files, before);
  for (const FileOperation& op : pair.files.log)
    EXPECT_TRUE(op.kind != FileOperation::Create && op.kind != FileOperation::CreateNew) << op.name;
}

TEST(ProcessPair, EndsBeforeTouchingAnythingWhenTheIniCantBeHadSafely) {
  // Each case: what is wrong, what the run says; nothing is touched, exit 1, a pause.
  struct Case {
    const char* label;
    // Runs after PairRun has filled in its defaults, so a case adds only what goes wrong.
    std::function<void(PairRun&)> setUp;
    const char* iniName;
    const char* message;
  };
  // Locks are kept by folder: the empty string stands for that of a plain name such as WIN.INI,
  // and c/WINDOWS for that of the mapped file.
  const Case cases[] = {
      {"another run holds the lock",
       [](PairRun& pair) { pair.platform.files.lockedElsewhere.insert(""); }, "WIN.INI",
       "**** ERROR **** <WIN.INI> is being changed by another run"},
      {"the lock of a mapped drive's folder",
       [](PairRun& pair) {
         pair.platform.files.files["c/WINDOWS/system.ini"] = kIni;
         pair.platform.files.lockedElsewhere.insert("c/WINDOWS");
       },
       "C:\\WINDOWS\\SYSTEM.INI",
       "**** ERROR **** <C:\\WINDOWS\\SYSTEM.INI> is being changed by another run"},
      {"a folder that can't be listed",
       [](PairRun& pair) {
         pair.platform.files.files["c/WINDOWS/system.ini"] = kIni;
         pair.files.failError = EACCES;
         pair.failOn(FileOperation::ListFolder, "c/WINDOWS");
       },
       "C:\\WINDOWS\\SYSTEM.INI",
       "**** ERROR **** Can't look up <C:\\WINDOWS\\SYSTEM.INI>: Permission denied"},
      {"a link that can't be read",
       [](PairRun& pair) { pair.failOn(FileOperation::FinalTarget, "WIN.INI"); }, "WIN.INI",
       "**** ERROR **** Can't look up <WIN.INI>: Input/output error"},
      {"a folder", [](PairRun& pair) { pair.platform.files.folders.insert("DIR.INI"); }, "DIR.INI",
       "**** ERROR **** <DIR.INI> is not a regular file"},
  };
  // With createMissing set, an INI file that can't be locked or looked up must not be taken for a
  // missing one and created.
  for (bool createMissing : {false, true}) {
    for (const Case& c : cases) {
      PairRun pair;
      // Maps drive C: to the folder c, so C:\WINDOWS\SYSTEM.INI leads to c/WINDOWS/system.ini,
      // whose file name is in another letter case. Messages keep the name as it was given.
      pair.platform.environment.variables["DOS_DRIVES"] = "C=c";
      // Without a wait of 0 the lock cases would keep trying for the default 30 seconds before
      // giving up.
      pair.platform.environment.variables["ORMIVA_LOCK_WAIT"] = "0";
      pair.runtime.options.createMissing = createMissing;
      c.setUp(pair);
      const Files before = pair.platform.files.files;
      // The drive table comes from the environment, so it is read after DOS_DRIVES is set and
      // before the run uses a drive letter.
      readDriveTable(pair.runtime);
      EXPECT_EQ(pair.run(c.iniName), 1) << c.label;
      EXPECT_EQ(pair.platform.console.output, std::string(c.message) + "\n") << c.label;
      EXPECT_EQ(pair.platform.console.pauses, 1) << c.label;
      EXPECT_EQ(pair.platform.files.files, before) << c.label;
      // Comparing the files alone would miss something made and then removed again, so the log is
      // searched for operations that create, delete or move. Reading and looking up are allowed.
      for (const FileOperation& op : pair.files.log) {
        EXPECT_TRUE(op.kind != FileOperation::CreateNew && op.kind != FileOperation::Remove &&
                    op.kind != FileOperation::Rename && op.kind != FileOperation::Link)
            << c.label << ": " << op.kind << " " << op.name;
      }
      EXPECT_TRUE(pair.platform.files.locked.empty()) << c.label << ": the lock is given back";
    }
  }
}

TEST(ProcessPair, HoldsTheLockForThePairAndWaitsForAnotherRun) {
  PairRun pair;
  bool heldWhileWriting = false;
  // The failure hook serves as a probe: it returns false for every operation and only notes
  // whether the lock is held at a Write. It captures by reference, so the flag can be read after
  // the run.
  pair.files.shouldFail = [&](const FileOperation& op) {
    if (op.kind == FileOperation::Write)
      heldWhileWriting = pair.platform.files.locked.count("") > 0;
    return false;
  };
  // The other run lets go after a few tries: this one waits (30 seconds by default) and edits.
  pair.platform.files.lockedElsewhere.insert("");
  pair.platform.files.busyTries = 3;
  EXPECT_EQ(pair.run(), 0) << pair.platform.console.output;
  EXPECT_TRUE(heldWhileWriting);
  // The lock is given back after a successful run as well, not only when one ends early.
  EXPECT_TRUE(pair.platform.files.locked.empty());
  EXPECT_EQ(pair.platform.files.files.at("WIN.INI"), "[s]\r\nk=new\r\n");
}

TEST(ProcessPair, RestoresAKilledRunInAnyLetterCaseAndRemovesEveryLeftover) {
  struct Case {
    const char* label;
    Files before;
    const char* iniName;
    bool createMissing;
    const char* output;
    Files after;
  };
  // A new file beside a backup, with no INI file, means the run was stopped between its renames,
  // so the backup is restored. If the INI file exists, it is kept and the leftovers go. With
  // neither INI file nor backup there is nothing to restore, and createMissing starts a new file.
  const Case cases[] = {
      {"killed between the renames, found as written in another case",
       {{"./system.bak", kIni}, {"system.ini.ormiva-new", "[s]\r\nk=n"}},
       "SYSTEM.INI",
       true,
       "Restoring <SYSTEM.INI> from <./system.bak> left by an interrupted run\n"
       "Replacing <k=old> with <new>\n",
       {{"./system.bak", kIni}, {"system.ini", "[s]\r\nk=new\r\n"}}},
      {"killed while writing: the INI file is whole, the leftovers go",
       {{"WIN.INI", kIni},
        {"WIN.INI.ormiva-new", "[s"},
        {"win.ini.ORMIVA-NEW7", ""},
        {"./WIN.bak", kOldBackup}},
       "WIN.INI",
       false,
       "Deleting old backup :./WIN.bak\nReplacing <k=old> with <new>\n",
       {{"./WIN.bak", kIni}, {"WIN.INI", "[s]\r\nk=new\r\n"}}},
      {"a hundred leftovers",
       [] {
         Files files{{"WIN.INI", kIni}};
         // The numbers run from 0 to 99, matching the 100 given to NewFileNaming, so the run meets
         // a leftover under each of those names and must still find one for its own new file.
         for (int n = 0; n < 100; ++n)
           files[platform::NewFileNaming{".ormiva-new", 100}.name("WIN.INI", n)] = "";
         return files;
       }(),
       "WIN.INI",
       true,
       "Replacing <k=old> with <new>\n",
       {{"./WIN.bak", kIni}, {"WIN.INI", "[s]\r\nk=new\r\n"}}},
      {"a leftover without a backup is only removed",
       {{"NEW.INI.ormiva-new", "[s"}},
       "NEW.INI",
       true,
       "Creating INI file <NEW.INI>\n",
       {{"NEW.INI", "[s]\r\nk=new\r\n"}}},
  };
  // The backup is made by a link where hard links work and by a rename where they don't; both ways
  // must give the same output and files.
  for (const bool hardLinks : {true, false}) {
    for (const Case& c : cases) {
      PairRun pair;
      pair.platform.files.hardLinks = hardLinks;
      // This replaces the whole map, the default WIN.INI and A.CMD included, so the command file
      // has to be put back afterwards.
      pair.platform.files.files = c.before;
      pair.platform.files.files["A.CMD"] = "+[s]k=new\r\n";
      pair.runtime.options.verbose = true;
      pair.runtime.options.createMissing = c.createMissing;
      EXPECT_EQ(pair.run(c.iniName), 0) << c.label << pair.platform.console.output;
      EXPECT_EQ(pair.platform.console.output, c.output) << c.label;
      // The case is const and used again in the second hardLinks round, so A.CMD is added to a
      // copy.
      Files after = c.after;
      after["A.CMD"] = "+[s]k=new\r\n";
      EXPECT_EQ(pair.platform.files.files, after) << c.label << " " << hardLinks;
    }
  }
}

}  // namespace
}  // namespace ormiva
