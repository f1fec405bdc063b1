/*
 * Checks the requests ConnectionClient sends and the fields it reads back, using a requester that
 * is given its replies in advance. The replies are queued in the order the client asks: server
 * version, then connection information, with a connection number reply ahead of both where
 * loggedInUserName is tested. The recorded bytes, lengths and routes are then compared.
 */
#include "conditions/connection_client.h"

#include <gtest/gtest.h>

#include "testing/requester_recorder.h"

namespace ormiva {
namespace {

using testing::RecordingRequester;
using testing::ScriptedReply;
using Bytes = std::vector<std::uint8_t>;

ScriptedReply versionReply(std::uint16_t code, std::uint8_t major) {
  // The client asks for 128 bytes and reads the major version at offset 48, right behind the name
  // field.
  Bytes bytes(128, 0);
  bytes[48] = major;
  return {code, bytes};
}

// A connection information reply naming `name`, with object ID 01020304h and type 1.
ScriptedReply informationReply(std::uint16_t code, std::string_view name) {
  // High byte first: offsets 0 to 3 give the ID, offsets 4 and 5 the type, and the name starts at
  // 6.
  Bytes bytes{1, 2, 3, 4, 0, 1};
  bytes.insert(bytes.end(), name.begin(), name.end());
  // Zeros fill the name field up to offset 54 (6 + 48), where the login time starts.
  bytes.resize(54, 0);
  for (std::uint8_t b : {94, 11, 22, 8, 30, 0, 2})
    bytes.push_back(b);
  // Byte 61 completes the 62 bytes the client asks for and must not show up in the login time.
  bytes.push_back(0xEE);
  return {code, bytes};
}

TEST(ConnectionInformation, LayoutFollowsTheServerVersion) {
  // The newer layout has the length (7) and the number low byte first; the older has the length
  // (4) high byte first and keeps just the low byte of 04030201h.
  const Bytes newer{0x07, 0x00, 0x1C, 0x01, 0x02, 0x03, 0x04};
  const Bytes older{0x00, 0x04, 0x16, 0x01};
  struct Case {
    ScriptedReply version;
    Bytes request;
  };
  // The last case reports version 3 with a failure code, so the older request must be chosen.
  for (const Case& c : {Case{versionReply(0, 3), newer}, Case{versionReply(0, 4), newer},
                        Case{versionReply(0, 2), older}, Case{versionReply(0xFF, 3), older}}) {
    RecordingRequester requester;
    requester.replies = {c.version, informationReply(0, "JOE")};
    RequesterState state;
    ConnectionClient client(requester, state);
    client.connectionInformation(0x04030201);

    ASSERT_EQ(requester.sent.size(), 2u);
    EXPECT_EQ(requester.sent[0].bytes, (Bytes{0x00, 0x03, 0x11}));
    EXPECT_EQ(requester.sent[0].replyLength, 128u);
    EXPECT_EQ(requester.sent[1].bytes, c.request);
    EXPECT_EQ(requester.sent[1].replyLength, 62u);
    EXPECT_EQ(requester.sent[1].function, 0x17);
  }
}

TEST(ConnectionInformation, ReadsTheReplyFieldsAlsoAfterAFailure) {
  // The fields are filled in whatever the code, so a caller has to look at completionCode before
  // using them.
  for (std::uint16_t code : {0, 0xFC}) {
    RecordingRequester requester;
    requester.replies = {versionReply(0, 3), informationReply(code, "JOE")};
    RequesterState state;
    ConnectionClient client(requester, state);
    const ConnectionInformation information = client.connectionInformation(1);
    EXPECT_EQ(information.completionCode, code);
    EXPECT_EQ(information.objectId, 0x01020304u);
    EXPECT_EQ(information.objectType, 1);
    EXPECT_EQ(information.objectName, ShortText("JOE"));
    EXPECT_EQ(information.loginTime, (std::array<std::uint8_t, 7>{94, 11, 22, 8, 30, 0, 2}));
  }
}

TEST(LoggedInUserName, AsksTheShellDefaultConnectionEvenUnderVlm) {
  RecordingRequester requester;
  requester.vlm = true;
  requester.defaultConnection = 2;
  // The 9 is the connection number, which comes back as 9, 0, 0, 0 in the last request.
  requester.replies = {{0, {0, 0, 9}}, versionReply(0, 3), informationReply(0, "JOE")};
  RequesterState state;
  EXPECT_EQ(loggedInUserName(requester, state), ShortText("JOE"));

  ASSERT_EQ(requester.sent.size(), 3u);
  for (const auto& sent : requester.sent) {
    EXPECT_FALSE(sent.throughVlm);
    EXPECT_EQ(sent.connection, 2);
  }
  EXPECT_EQ(requester.sent[0].function, 0x13);
  EXPECT_EQ(requester.sent[2].bytes, (Bytes{0x07, 0x00, 0x1C, 9, 0, 0, 0}));
}

TEST(LoggedInUserName, IsNotLoggedInWhenTheInformationRequestFails) {
  RecordingRequester requester;
  requester.replies = {{0, {0, 0, 1}}, versionReply(0, 2), informationReply(0xFF, "JOE")};
  RequesterState state;
  EXPECT_EQ(loggedInUserName(requester, state), ShortText("NOT-LOGGED-IN"));
}

}  // namespace
}  // namespace ormiva
