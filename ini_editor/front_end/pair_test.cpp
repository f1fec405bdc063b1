#include "front_end/pair.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/program_exit.h"
#include "testing/faulty_file_system.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using Files = std::map<std::string, std::string>;
using testing::FileOperation;

const char kIni[] = "[s]\r\nk=old\r\n";
const char kOldBackup[] = "[s]\r\nk=older\r\n";

/// processPair on WIN.INI and A.CMD over memory files, with chosen operations failing.
struct PairRun {
  testing::FakePlatform platform;
  testing::FaultyFileSystem files{platform.files};
  Runtime runtime{platform.console,    platform.environment,    files,
                  platform.membership, platform.shellVariables, {}};

  PairRun() { platform.files.files = {{"A.CMD", "+[s]k=new\r\n"}, {"WIN.INI", kIni}}; }

  void failOn(FileOperation::Kind kind, const std::string& name) {
    files.shouldFail = [kind, name](const FileOperation& op) {
      return op.kind == kind && op.name == name;
    };
  }
  int run(const char* iniName = "WIN.INI") {
    try {
      processPair(runtime, iniName, "A.CMD");
      return 0;
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
  }
};

TEST(ProcessPair, EachFailingStepLeavesItsState) {
  struct Case {
    FileOperation::Kind kind;
    const char* name;
    const char* message;
    Files left;
  };
  const Case cases[] = {
      {FileOperation::OpenRead,
       "A.CMD",
       "**** ERROR **** Can't open CMDFile <A.CMD>",
       {{"WIN.INI", kIni}, {"./WIN.bak", kOldBackup}}},
      {FileOperation::Remove,
       "./WIN.bak",
       "**** ERROR **** Can't delete old backupfile <./WIN.bak>",
       {{"WIN.INI", kIni}, {"./WIN.bak", kOldBackup}}},
      {FileOperation::Rename,
       "WIN.INI",
       "**** ERROR **** Can't rename <WIN.INI> to <./WIN.bak>",
       {{"WIN.INI", kIni}}},
      {FileOperation::OpenRead,
       "./WIN.bak",
       "**** ERROR **** Can't open <./WIN.bak> for reading",
       {{"./WIN.bak", kIni}}},
      {FileOperation::Create,
       "WIN.INI",
       "**** ERROR **** Can't open <WIN.INI> to write outputfile",
       {{"./WIN.bak", kIni}}},
  };
  for (bool silent : {false, true}) {
    for (const Case& c : cases) {
      PairRun pair;
      pair.platform.files.files["./WIN.bak"] = kOldBackup;
      pair.runtime.options.silent = silent;
      pair.failOn(c.kind, c.name);
      EXPECT_EQ(pair.run(), 1) << c.message;
      Files left = pair.platform.files.files;
      left.erase("A.CMD");
      EXPECT_EQ(left, c.left) << c.message;
      EXPECT_EQ(pair.platform.console.output, silent ? "" : std::string(c.message) + "\n");
      EXPECT_EQ(pair.platform.console.pauses, silent ? 0 : 1) << c.message;
    }
  }
}

TEST(ProcessPair, MissingIniFileKeepsTheOldBackup) {
  // The backup may be the only copy left by an earlier run that failed after its rename.
  PairRun pair;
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
  EXPECT_EQ(pair.platform.files.files.count("./WIN.bak"), 0u);

  PairRun failing;
  failing.platform.files.files.erase("WIN.INI");
  failing.runtime.options.createMissing = true;
  failing.failOn(FileOperation::Create, "WIN.INI");
  EXPECT_EQ(failing.run(), 1);
  EXPECT_EQ(failing.platform.console.output,
            "**** ERROR **** Can't create <WIN.INI> to write outputfile\n");
}

TEST(ProcessPair, FileThatCannotBeOpenedForWritingCountsAsMissingButIsNeverEmptied) {
  for (bool createMissing : {false, true}) {
    PairRun pair;
    pair.platform.files.readOnly["WIN.INI"] = true;
    pair.runtime.options.createMissing = createMissing;
    EXPECT_EQ(pair.run(), 1);
    EXPECT_EQ(pair.platform.console.output,
              createMissing ? "**** ERROR **** Can't create <WIN.INI> to write outputfile\n"
                            : "**** ERROR **** Can't find <WIN.INI>\n");
    EXPECT_EQ(pair.platform.files.files.at("WIN.INI"), kIni);
  }
  // A file that is there but not readable and writable (write-only, say) is not created anew
  // over its content.
  PairRun pair;
  pair.runtime.options.createMissing = true;
  pair.failOn(FileOperation::CanOpenReadWrite, "WIN.INI");
  EXPECT_EQ(pair.run(), 1);
  EXPECT_EQ(pair.platform.console.output,
            "**** ERROR **** Can't create <WIN.INI> to write outputfile\n");
  EXPECT_EQ(pair.platform.files.files.at("WIN.INI"), kIni);
}

TEST(ProcessPair, RefusesBakFileBeforeTouchingAnything) {
  for (const char* name : {"WIN.bak", "./win.BAK"}) {
    PairRun pair;
    pair.platform.files.files[name] = kIni;
    EXPECT_EQ(pair.run(name), 1);
    EXPECT_EQ(pair.platform.console.output, "**** ERROR **** Can't modify <" + std::string(name) +
                                                ">, it would be its own backupfile\n");
    EXPECT_EQ(pair.platform.console.pauses, 1);
    EXPECT_TRUE(pair.files.log.empty()) << "not even the CMD file is read";
    EXPECT_EQ(pair.platform.files.files.at(name), kIni);
  }
}

TEST(ProcessPair, NothingToDoLeavesFilesAlone) {
  PairRun pair;
  pair.platform.files.files["A.CMD"] = "; only a comment\r\n\r\n+[s]\r\n";
  pair.platform.files.files["./WIN.bak"] = kOldBackup;
  pair.runtime.options.verbose = true;
  pair.runtime.options.silent = true;
  EXPECT_EQ(pair.run(), 0);
  EXPECT_EQ(pair.platform.console.output, "No commands/replaces found\n");
  EXPECT_EQ(pair.platform.files.files.at("WIN.INI"), kIni);
  EXPECT_EQ(pair.platform.files.files.at("./WIN.bak"), kOldBackup);
  for (const FileOperation& op : pair.files.log)
    EXPECT_EQ(op.name, "A.CMD");
}

TEST(ProcessPair, ReplacesTheOldBackup) {
  PairRun pair;
  pair.platform.files.files["./WIN.bak"] = kOldBackup;
  pair.runtime.options.verbose = true;
  EXPECT_EQ(pair.run(), 0);
  EXPECT_EQ(pair.platform.console.output.substr(0, 31), "Deleting old backup :./WIN.bak\n");
  EXPECT_EQ(pair.platform.files.files.at("./WIN.bak"), kIni);
  EXPECT_EQ(pair.platform.files.files.count("WIN.INI"), 1u);
}

TEST(ProcessPair, FailedCloseIsARuntimeErrorWithTheBackupWhole) {
  for (const char* name : {"WIN.INI", "./WIN.bak"}) {
    PairRun pair;
    pair.failOn(FileOperation::Close, name);
    EXPECT_EQ(pair.run(), kDiskWriteError) << name;
    EXPECT_EQ(pair.platform.console.output,
              "Runtime error 101: can't close <" + std::string(name) + ">: Input/output error\n");
    EXPECT_EQ(pair.platform.files.files.at("./WIN.bak"), kIni);
  }
}

}  // namespace
}  // namespace ormiva
