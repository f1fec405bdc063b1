// Runs the ormiva executable with the NetWare stand-in named by ORMIVA_NETWARE on CMD files and
// ICM batches with membership conditions, comparing standard output, exit code and files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/host_files.h"

namespace ormiva {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const std::string kBanner = "Ormiva V1.27 1994.11.16 - modifies INI-Files with CMD-Files\n";
const std::string kStaffIni = "[Staff]\r\nold=1\r\n";
// For a user in EVERYONE and STAFF the first and third conditions hold, so printer and admin are
// added. The second fails because group names are matched with their letter case, the fourth
// because the user is in STAFF. The keys differ, so the resulting INI file shows which lines ran.
const std::string kStaffCmd =
    "IFMEMBER STAFF +[Staff]printer=laser\r\n"
    "IFMEMBER staff +[Staff]lower=yes\r\n"
    "IFNMEMBER ADMIN +[Staff]admin=no\r\n"
    "IFNMEMBER STAFF +[Staff]outsider=yes\r\n";
// The user is written in lower case and the group entry in upper case; the runs below expect the
// two to match, unlike STAFF and staff.
const std::string kJoeInStaff = "[Server]\r\nUser=joe\r\n[Groups]\r\nJOE=EVERYONE,STAFF\r\n";

/// One run of ormiva in an empty directory of its own holding `files`.
struct OrmivaRun {
  // The members are initialized before this body runs, so the directory exists when the files are
  // written. Reading back the whole directory afterwards lets a test notice a backup that should
  // not be there as well as a changed file.
  OrmivaRun(const Files& files, const std::vector<std::string>& args,
            const std::vector<std::string>& environment) {
    for (const auto& [name, content] : files)
      platform::testing::writeFile(directory / name, content);
    result = platform::testing::runProcess(ORMIVA_BINARY, args, environment, "", directory);
    for (const auto& entry : fs::directory_iterator(directory))
      after[entry.path().filename().string()] = platform::testing::readFile(entry.path());
  }
  platform::testing::TemporaryDirectory folder;
  // Refers into `folder`, so it must be declared after it: members are initialized in the order of
  // their declaration.
  const fs::path& directory = folder.path();
  platform::testing::ProcessResult result;
  Files after;
};

// Takes the map by value, so the caller's copy stays as it was and calls can be nested. An entry
// of the same name is replaced.
Files with(Files files, const std::string& name, const std::string& content) {
  files[name] = content;
  return files;
}

TEST(MembershipEndToEnd, CmdLinesFollowTheGroupsOfTheLoggedInUser) {
  // The new keys stand in the reverse order of their commands: admin comes from the third line of
  // the CMD file and printer from the first, yet admin is on top. Both are below the key that was
  // there before.
  const std::string expected = "[Staff]\r\nold=1\r\nadmin=no\r\nprinter=laser\r\n";
  // Four conditions give two messages, since the verbose report is made for IFMEMBER but not for
  // IFNMEMBER.
  const std::string verbose = kBanner +
                              "User IS member of group <STAFF>\n"
                              "User is NOT member of group <staff>\n";
  struct Case {
    std::string description;
    std::vector<std::string> args;
    std::string out;
  };
  // A server of major version 2 is asked with the older connection request (16h) instead of 1Ch;
  // the groups found must be the same.
  const std::string vlmVersion2 =
      "[Workstation]\r\nRequester=VLM\r\n[Server]\r\nVersion=2\r\nUser=joe\r\n"
      "[Groups]\r\nJOE=EVERYONE,STAFF\r\n";
  for (const Case& c : {Case{kJoeInStaff, {"/V", "WIN.INI", "A.CMD"}, verbose},
                        Case{kJoeInStaff, {"WIN.INI", "A.CMD"}, kBanner},
                        Case{kJoeInStaff, {"/S", "WIN.INI", "A.CMD"}, ""},
                        Case{vlmVersion2, {"-v", "WIN.INI", "A.CMD"}, verbose}}) {
    const Files files{{"NW.INI", c.description}, {"WIN.INI", kStaffIni}, {"A.CMD", kStaffCmd}};
    OrmivaRun run(files, c.args, {"ORMIVA_NETWARE=NW.INI"});
    EXPECT_EQ(run.result.exitCode, 0) << c.args[0];
    EXPECT_EQ(run.result.out, c.out) << c.args[0];
    // Comparing all files also checks that WIN.bak holds the INI file as it was before the run.
    EXPECT_EQ(run.after, with(with(files, "WIN.bak", kStaffIni), "WIN.INI", expected)) << c.args[0];
  }
}

TEST(MembershipEndToEnd, IcmPairsFollowTheGroupsOfTheLoggedInUser) {
  const std::string ini = "[a]\r\nk=0\r\n";
  // One CMD file serves four INI files, so the INI files that change tell which conditions held. A
  // passes as joe is in STAFF and D as he is not in ADMIN; B and C must stay unchanged and get no
  // backup.
  const Files files{{"NW.INI", kJoeInStaff},
                    {"LOGIN.ICM",
                     "IFMEMBER STAFF A.INI S.CMD\r\n"
                     "IFNMEMBER STAFF B.INI S.CMD\r\n"
                     "IFMEMBER staff C.INI S.CMD\r\n"
                     "IFNMEMBER ADMIN D.INI S.CMD\r\n"},
                    {"S.CMD", "+[a]k=1\r\n"},
                    {"A.INI", ini},
                    {"B.INI", ini},
                    {"C.INI", ini},
                    {"D.INI", ini}};
  Files expected = files;
  for (const char* changed : {"A", "D"}) {
    expected[std::string(changed) + ".INI"] = "[a]\r\nk=1\r\n";
    expected[std::string(changed) + ".bak"] = ini;
  }
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The D.INI line follows the message about staff directly because the IFNMEMBER tests report
  // nothing. B.INI and C.INI do not appear, as their lines are empty once the condition has
  // failed.
  const std::string progress =
      "Reading ICM-File <LOGIN.ICM>\n"
      "User IS member of group <STAFF>\n"
      "A.INI S.CMD\n"
      "Replacing <k=0> with <1>\n"
      "User is NOT member of group <staff>\n"
      "D.INI S.CMD\n"
      "Replacing <k=0> with <1>\n";
  // Silence drops the banner but not the progress lines.
  for (const Case& c :
       {Case{{"/V", "/C", "LOGIN.ICM"}, kBanner + progress},
        Case{{"/S", "/V", "/C", "LOGIN.ICM"}, progress}, Case{{"/S", "/C", "LOGIN.ICM"}, ""}}) {
    OrmivaRun run(files, c.args, {"ORMIVA_NETWARE=NW.INI"});
    EXPECT_EQ(run.result.exitCode, 0) << c.args[0];
    EXPECT_EQ(run.result.out, c.out) << c.args[0];
    EXPECT_EQ(run.after, expected) << c.args[0];
  }
}

TEST(MembershipEndToEnd, UserMissingFromTheBinderyEndsTheRunBeforeTheIniFile) {
  struct Case {
    std::string description;
    std::vector<std::string> args;
    std::string out;
  };
  const std::string message = "The userid that you specified does not exist!\n";
  // No user is named here, while the next description names BOB, who has no entry under Groups.
  // Both must end the run instead of counting as "not a member", or the IFNMEMBER lines would hold
  // for a user the server doesn't know.
  const std::string nobody = "[Groups]\r\nJOE=STAFF\r\n";
  const std::string stranger = "[Server]\r\nUser=BOB\r\n[Groups]\r\nJOE=STAFF\r\n";
  for (const Case& c : {Case{nobody, {"/V", "WIN.INI", "A.CMD"}, kBanner + message},
                        Case{nobody, {"/S", "WIN.INI", "A.CMD"}, ""},
                        Case{stranger, {"/C", "LOGIN.ICM"}, kBanner + message}}) {
    const Files files{{"NW.INI", c.description},
                      {"WIN.INI", kStaffIni},
                      {"A.CMD", kStaffCmd},
                      {"LOGIN.ICM", "IFNMEMBER ADMIN WIN.INI A.CMD\r\n"}};
    OrmivaRun run(files, c.args, {"ORMIVA_NETWARE=NW.INI"});
    // With /S the message is gone, so the exit code is all that tells the caller of the failure.
    EXPECT_EQ(run.result.exitCode, 1) << c.args[0];
    EXPECT_EQ(run.result.out, c.out) << c.args[0];
    EXPECT_EQ(run.after, files) << c.args[0];
  }
}

TEST(MembershipEndToEnd, FaultyDescriptionEndsTheRunBeforeAnythingElse) {
  // The messages of a faulty or unreadable file are LoadNetwareDescription's; here the run ends
  // before the INI file is touched, silence or not.
  const Files files{{"NW.INI", "[Workstation]\r\nIPX=1\r\nRequester=IPX/SPX\r\n"},
                    {"WIN.INI", kStaffIni},
                    {"A.CMD", "+[Staff]new=1\r\n"}};
  OrmivaRun run(files, {"/S", "WIN.INI", "A.CMD"}, {"ORMIVA_NETWARE=NW.INI"});
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_EQ(run.result.out,
            "**** ERROR **** NetWare stand-in <NW.INI> line 3: Requester must be NETX or VLM, not "
            "\"IPX/SPX\"\n");
  EXPECT_EQ(run.after, files);
}

TEST(MembershipEndToEnd, WithoutTheStandInNoRequesterIsLoaded) {
  const Files files{{"WIN.INI", kStaffIni}, {"A.CMD", kStaffCmd}};
  // Printed once for each of the four conditions, since every one asks again. For the two IFMEMBER
  // lines the verbose report follows it.
  const std::string notLoaded = "Netware NETX/VLM not loaded for \"MEMBER OF\"\n";
  for (const std::vector<std::string>& environment :
       {std::vector<std::string>{}, std::vector<std::string>{"ORMIVA_NETWARE="}}) {
    OrmivaRun run(files, {"/V", "WIN.INI", "A.CMD"}, environment);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.out, kBanner + notLoaded + "User is NOT member of group <STAFF>\n" +
                                  notLoaded + "User is NOT member of group <staff>\n" + notLoaded +
                                  notLoaded);
    // Without a requester the user is in no group, so both IFNMEMBER lines hold and the run still
    // ends with exit code 0. Here outsider is added where the runs with joe add printer.
    EXPECT_EQ(run.after.at("WIN.INI"), "[Staff]\r\nold=1\r\noutsider=yes\r\nadmin=no\r\n");
  }
}

}  // namespace
}  // namespace ormiva
