#include "conditions/membership_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/program_exit.h"
#include "base/runtime.h"
#include "conditions/netware_membership.h"
#include "host/netware_description.h"
#include "host/netware_stand_in.h"
#include "testing/requester_recorder.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using testing::FakeConsole;
using testing::RecordingRequester;
using testing::ScriptedReply;
using testing::SentRequest;

NetwareDescription described(const std::string& text) {
  platform::testing::MemoryFileSystem files;
  files.files["nw.ini"] = text;
  FakeConsole console;
  return loadNetwareDescription(files, "nw.ini", console);
}

// A stand-in workstation and server from description `text`, with every request recorded.
struct Workstation {
  // The recorder needs its inner requester before the availability check, whose requests pass
  // through it and which sets up `state`. Clearing the record afterwards leaves just the requests
  // of the query itself.
  explicit Workstation(const std::string& text) : standIn(described(text)) {
    recorder.inner = &standIn;
    checkNetwareAvailable(recorder, state);
    recorder.sent.clear();
  }
  bool isMember(const ShortText& group) {
    return isGroupMember(recorder, state, group, console, options);
  }
  // The connection number request, function 13h, is listed under its function number, the others
  // under their subfunction.
  std::vector<std::uint8_t> subfunctions() const {
    std::vector<std::uint8_t> found;
    for (const SentRequest& request : recorder.sent)
      found.push_back(request.function == 0x13 ? 0x13 : request.subfunction());
    return found;
  }

  NetwareStandIn standIn;
  RecordingRequester recorder;
  RequesterState state;
  FakeConsole console;
  Options options;
};

// groupList(3) gives "G1,G2,G3".
std::string groupList(int count) {
  std::string list;
  for (int index = 1; index <= count; ++index)
    list += (index > 1 ? "," : "") + std::string("G") + std::to_string(index);
  return list;
}

TEST(IsGroupMember, WithoutNetwareAnswersFalseAndSendsNothing) {
  for (bool silent : {false, true}) {
    RecordingRequester requester;
    RequesterState state;  // netwareAvailable false
    FakeConsole console;
    Options options;
    options.silent = silent;
    EXPECT_FALSE(isGroupMember(requester, state, "STAFF", console, options));
    EXPECT_TRUE(requester.sent.empty());
    EXPECT_EQ(console.output, silent ? "" : "Netware NETX/VLM not loaded for \"MEMBER OF\"\n");
  }
}

TEST(IsGroupMember, StopsAtTheFirstMatchingGroup) {
  // ADMIN stands behind the match, so its name must not be asked for: two name requests, not
  // three.
  Workstation station("[Server]\nUser=JOE\n[Groups]\nJOE=EVERYONE,STAFF,ADMIN\n");
  EXPECT_TRUE(station.isMember("STAFF"));
  // Connection number, server version, connection information, user ID, one segment, two names.
  EXPECT_EQ(station.subfunctions(),
            (std::vector<std::uint8_t>{0x13, 0x11, 0x1C, 0x35, 0x3D, 0x36, 0x36}));
  EXPECT_EQ(station.console.output, "");
}

TEST(IsGroupMember, ComparesExactlyAndReadsEverySegment) {
  struct Case {
    const char* group;
    bool member;
    std::vector<std::uint8_t> segmentsRead;
    std::size_t namesAsked;
  };
  // With 32 IDs in a segment, G1 to G32 fill the first and G33 to G45 lie in the second.
  const std::string description = "[Server]\nUser=JOE\n[Groups]\nJOE=" + groupList(45) + "\n";
  // G40 takes both segments and 32 + 8 = 40 names. G32 is the last place of segment 1, so segment
  // 2 is not read. "g1" differs from G1 in letter case and therefore costs all 45 names, like a
  // group that does not exist.
  for (const Case& c : {Case{"G40", true, {1, 2}, 40}, Case{"G32", true, {1}, 32},
                        Case{"NOPE", false, {1, 2}, 45}, Case{"g1", false, {1, 2}, 45}}) {
    Workstation station(description);
    EXPECT_EQ(station.isMember(c.group), c.member) << c.group;
    std::vector<std::uint8_t> segments;
    // The name starts at byte 6 of the request and the segment number follows it, at byte 9 for a
    // name of three letters.
    for (const SentRequest& request : station.recorder.withSubfunction(0x3D))
      segments.push_back(request.bytes[6 + 3]);  // after the name JOE
    EXPECT_EQ(segments, c.segmentsRead) << c.group;
    EXPECT_EQ(station.recorder.withSubfunction(0x36).size(), c.namesAsked) << c.group;
  }
}

TEST(IsGroupMember, UserInNoGroupIsMemberOfNothingAfterOneSegment) {
  Workstation station("[Server]\nUser=ANN\n[Groups]\nANN=\n");
  EXPECT_FALSE(station.isMember(""));
  EXPECT_EQ(station.recorder.withSubfunction(0x3D).size(), 1u);
  // The zero ID in the first place ends the list before a name is asked for.
  EXPECT_TRUE(station.recorder.withSubfunction(0x36).empty());
}

TEST(IsGroupMember, VlmCarriesTheBinderyRequestsAndTheShellTheNameLookup) {
  Workstation station(
      "[Workstation]\nRequester=VLM\n[Server]\nVersion=2\nUser=JOE\n[Groups]\nJOE=STAFF\n");
  EXPECT_TRUE(station.isMember("STAFF"));
  std::vector<bool> throughVlm;
  for (const SentRequest& request : station.recorder.sent)
    throughVlm.push_back(request.throughVlm);
  // The first three requests find the user's name and stay with the shell; the user ID, the
  // segment and the group name are asked through VLM.
  EXPECT_EQ(throughVlm, (std::vector<bool>{false, false, false, true, true, true}));
  EXPECT_EQ(station.subfunctions(),
            (std::vector<std::uint8_t>{0x13, 0x11, 0x16, 0x35, 0x3D, 0x36}));
}

TEST(IsGroupMember, LongestUserNameTravelsWhole) {
  // 48 characters is where the query cuts a user name, so this one must arrive without loss.
  const std::string user(48, 'U');
  Workstation station("[Server]\nUser=" + user + "\n[Groups]\n" + user + "=STAFF\n");
  EXPECT_TRUE(station.isMember("STAFF"));
  const auto lookups = station.recorder.withSubfunction(0x35);
  ASSERT_EQ(lookups.size(), 1u);
  // Compared up to the end of the request, so a missing character or an extra byte behind the name
  // would both show.
  EXPECT_EQ(std::string(lookups[0].bytes.begin() + 6, lookups[0].bytes.end()), user);
}

TEST(IsGroupMember, UnknownUserEndsTheRunWithExitCodeOne) {
  struct Case {
    const char* description;
    bool silent;
  };
  for (const Case& c : {Case{"[Groups]\nJOE=STAFF\n", false},  // nobody logged in
                        Case{"[Server]\nUser=BOB\n[Groups]\nJOE=STAFF\n", false},
                        Case{"[Groups]\nJOE=STAFF\n", true}}) {
    Workstation station(c.description);
    station.options.silent = c.silent;
    try {
      station.isMember("STAFF");
      ADD_FAILURE() << "the run went on";
    } catch (const platform::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
    }
    EXPECT_EQ(station.console.output,
              c.silent ? "" : "The userid that you specified does not exist!\n");
    EXPECT_TRUE(station.recorder.withSubfunction(0x3D).empty());
  }
  Workstation station("[Groups]\nJOE=STAFF\n");
  EXPECT_THROW(station.isMember("STAFF"), platform::ProgramExit);
  const auto lookups = station.recorder.withSubfunction(0x35);
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(std::string(lookups[0].bytes.begin() + 6, lookups[0].bytes.end()), "NOT-LOGGED-IN");
}

TEST(IsGroupMember, UnreadablePropertyEndsTheRunWithExitCodeOne) {
  RecordingRequester requester;
  std::vector<std::uint8_t> information(62, 0);
  information[6] = 'J';
  requester.replies = {ScriptedReply{0, {0, 0, 1}}, ScriptedReply{0, {}},
                       ScriptedReply{0, information}, ScriptedReply{0, {0, 0, 0, 7}},
                       ScriptedReply{0xFB, {}}};
  RequesterState state;
  state.netwareAvailable = true;
  FakeConsole console;
  Options options;
  try {
    isGroupMember(requester, state, "STAFF", console, options);
    ADD_FAILURE() << "the run went on";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_EQ(console.output, "The userid does have the correct property to proceed!\n");
  EXPECT_EQ(requester.sent.size(), 5u);
}

TEST(IsGroupMember, EndsAfterTheLastPossibleSegment) {
  // A server that always announces another segment, each holding one unknown group.
  RecordingRequester requester;
  std::vector<std::uint8_t> information(62, 0);
  information[6] = 'J';
  std::vector<std::uint8_t> segment(130, 0);
  // The ID is stored high byte first, so byte 3 makes the first one 9. The zeros behind it end the
  // segment after this one group.
  segment[3] = 9;
  // The 32 IDs take bytes 0 to 127; the byte behind them, when not zero, announces another
  // segment.
  segment[128] = 0xFF;
  requester.replies = {{0, {0, 0, 1}}, {0, {}}, {0, information}, {0, {0, 0, 0, 7}}};
  // One property reply and one name reply for each segment. The name reply has no bytes, so it
  // can't match STAFF and the search goes on.
  for (int index = 0; index < 255; ++index) {
    requester.replies.push_back({0, segment});
    requester.replies.push_back({0, {}});
  }
  RequesterState state;
  state.netwareAvailable = true;
  FakeConsole console;
  Options options;
  EXPECT_FALSE(isGroupMember(requester, state, "STAFF", console, options));
  // Segments 1 to 255 are read once each, and the search then ends although the last reply still
  // announces more.
  EXPECT_EQ(requester.withSubfunction(0x3D).size(), 255u);
}

}  // namespace
}  // namespace ormiva
