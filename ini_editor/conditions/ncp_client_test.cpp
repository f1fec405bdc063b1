/*
 * Checks the request bytes, the reply decoding and the choice between VLM and shell without a real
 * requester. Each test scripts a RecordingRequester with replies, a default connection or a VLM
 * handle, runs a client against it, and then compares what the recorder noted in `sent` and
 * `calls`, or what the client wrote into the shared RequesterState. The recorder has to be set up
 * before the client is created, because the constructor already queries it.
 */
#include "conditions/ncp_client.h"

#include <gtest/gtest.h>

#include "testing/requester_recorder.h"

namespace ormiva {
namespace {

using testing::RecordingRequester;
using testing::ScriptedReply;
using Bytes = std::vector<std::uint8_t>;

TEST(NcpClient, WritesFieldsInTheirByteOrdersAndCountsTheLengthWord) {
  // Only the length word depends on this flag; the fields after it keep the byte order of the put
  // method that wrote them.
  for (bool highFirst : {true, false}) {
    RecordingRequester requester;
    RequesterState state;
    NcpClient client(requester, state);
    client.prepareRequest();
    client.putByte(0xAB);
    client.putWordHighFirst(0x1234);
    client.putLongHighFirst(0x01020304);
    client.putLongLowFirst(0x01020304);
    client.putText("Hi");
    client.finishRequest(highFirst);
    client.setReplyLength(10);
    client.sendRequest(0x17);
    client.releaseBuffers();

    ASSERT_EQ(requester.sent.size(), 1u);
    const Bytes fields{0xAB, 0x12, 0x34, 1, 2, 3, 4, 4, 3, 2, 1, 2, 'H', 'i'};
    // The length is 2 for the word itself plus 1 + 2 + 4 + 4 + 3 field bytes, which makes 16, or
    // 0x10.
    Bytes expected = highFirst ? Bytes{0x00, 0x10} : Bytes{0x10, 0x00};
    expected.insert(expected.end(), fields.begin(), fields.end());
    EXPECT_EQ(requester.sent[0].bytes, expected) << highFirst;
    EXPECT_EQ(requester.sent[0].function, 0x17);
    EXPECT_EQ(requester.sent[0].replyLength, 10u);
  }
}

TEST(NcpClient, ReadsReplyFieldsAndZerosBeyondWhatTheServerSent) {
  RecordingRequester requester;
  requester.replies = {{0, {0x12, 0x34, 0x56, 0x78, 'A', 'B', 0, 'C', 'D', 'E', 'F', 'G'}}};
  RequesterState state;
  NcpClient client(requester, state);
  client.prepareRequest();
  // Accepts more than the 12 scripted bytes, so the reads below also cover the part of the buffer
  // that the reply did not fill.
  client.setReplyLength(100);
  ASSERT_EQ(client.sendRequest(0x17), 0);

  EXPECT_EQ(client.getByte(1), 0x34);
  EXPECT_EQ(client.getWordHighFirst(0), 0x1234);
  EXPECT_EQ(client.getLongHighFirst(0), 0x12345678u);
  EXPECT_EQ(client.getLongLowFirst(0), 0x78563412u);
  Bytes bytes(3);
  client.getBytes(1, bytes);
  EXPECT_EQ(bytes, (Bytes{0x34, 0x56, 0x78}));
  EXPECT_EQ(client.getZeroText(4, 48), ShortText("AB"));
  // The maximum ends the text before the zero byte at offset 6 is reached.
  EXPECT_EQ(client.getZeroText(4, 1), ShortText("A"));
  // No zero byte within the field: exactly the maximum number of characters.
  EXPECT_EQ(client.getZeroText(7, 4), ShortText("CDEF"));
  // The server sent 12 bytes; the zero-filled rest ends texts and numbers.
  EXPECT_EQ(client.getZeroText(7, 48), ShortText("CDEFG"));
  // Offset 11 holds 'G' (0x47), and offsets 12 to 14 are still zero.
  EXPECT_EQ(client.getLongLowFirst(11), 0x47u);
  EXPECT_EQ(client.getByte(NcpClient::kBufferSize + 5), 0);
}

TEST(NcpClient, EveryRequestStartsFromZeroFilledBuffers) {
  RecordingRequester requester;
  // The long reply of FF bytes comes first, so that anything prepareRequest failed to clear would
  // show behind the single byte of the second one.
  requester.replies = {{0, Bytes(20, 0xFF)}, {0, {0x01}}};
  RequesterState state;
  NcpClient client(requester, state);
  for (int round = 0; round < 2; ++round) {
    client.prepareRequest();
    client.putByte(0x11);
    client.finishRequest(true);
    client.setReplyLength(20);
    client.sendRequest(0x17);
  }
  EXPECT_EQ(client.getByte(0), 0x01);
  EXPECT_EQ(client.getByte(1), 0) << "left over from the first reply";
  ASSERT_EQ(requester.sent.size(), 2u);
  EXPECT_TRUE(requester.sent[1].replyWasZero);
  EXPECT_EQ(requester.sent[1].bytes, (Bytes{0x00, 0x03, 0x11}));
  client.releaseBuffers();
  // Reading after the release is allowed and gives 0, not the 0x01 seen above.
  EXPECT_EQ(client.getByte(0), 0);
}

TEST(NcpClient, CreationChoosesTheVlmHandleOrTheShellDefaultConnection) {
  for (bool vlm : {true, false}) {
    RecordingRequester requester;
    requester.vlm = vlm;
    // The handle and the default connection differ, so the test can tell which of the two was
    // chosen.
    requester.vlmHandle = 7;
    requester.defaultConnection = 3;
    RequesterState state;
    NcpClient client(requester, state);
    EXPECT_EQ(state.vlmPresent, vlm);
    EXPECT_EQ(state.vlmEntry, vlm ? requester.entry : FarAddress{});
    EXPECT_EQ(state.currentConnection, vlm ? 7 : 3);

    // Under VLM this has to replace handle 7 by shell connection 3 as well as clear the flag;
    // without VLM it changes nothing.
    client.useShellInterface();
    EXPECT_FALSE(state.vlmPresent);
    EXPECT_EQ(state.currentConnection, 3);
    client.prepareRequest();
    client.sendRequest(0x17);
    ASSERT_EQ(requester.sent.size(), 1u);
    EXPECT_FALSE(requester.sent[0].throughVlm) << vlm;
  }
}

TEST(NcpClient, ShellPathPrefersTheClientsConnectionOnlyWhenItIsNotTheDefault) {
  struct Case {
    std::uint8_t defaultAtSend;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{2, {"shellDefaultConnection", "shellRequest"}},
                        Case{5,
                             {"shellDefaultConnection", "shellSetPreferredConnection 2",
                              "shellRequest", "shellSetPreferredConnection 5"}}}) {
    RecordingRequester requester;
    requester.defaultConnection = 2;
    RequesterState state;
    NcpClient client(requester, state);
    // The client has already settled on connection 2; changing the default afterwards creates the
    // mismatch in the second case.
    requester.defaultConnection = c.defaultAtSend;
    // Drops the calls made by the constructor, so that only those of the send are compared.
    requester.calls.clear();
    client.prepareRequest();
    client.sendRequest(0x17);
    EXPECT_EQ(requester.calls, c.calls);
    ASSERT_EQ(requester.sent.size(), 1u);
    // Whatever the default is by now, the request has to leave on the connection chosen at
    // creation.
    EXPECT_EQ(requester.sent[0].connection, 2);
  }
}

TEST(NcpClient, VlmPathSendsOneFragmentEachAndKeepsAllSixteenBitsOfTheCode) {
  for (bool vlm : {true, false}) {
    RecordingRequester requester;
    requester.vlm = vlm;
    requester.replies = {{0x89FC, {}}};
    RequesterState state;
    NcpClient client(requester, state);
    client.prepareRequest();
    client.putByte(0x36);
    client.putLongHighFirst(5);
    client.finishRequest(true);
    client.setReplyLength(54);
    // The same scripted code comes back whole through VLM, while the shell's 8-bit result keeps
    // only the low byte, 0xFC.
    EXPECT_EQ(client.sendRequest(0x17), vlm ? 0x89FC : 0xFC);

    ASSERT_EQ(requester.sent.size(), 1u);
    const auto& sent = requester.sent[0];
    EXPECT_EQ(sent.throughVlm, vlm);
    // The length is 7: 2 for the word, 1 for the byte and 4 for the number.
    EXPECT_EQ(sent.bytes, (Bytes{0x00, 0x07, 0x36, 0, 0, 0, 5}));
    EXPECT_EQ(sent.replyLength, 54u);
    if (vlm) {
      EXPECT_EQ(sent.entry, requester.entry);
      EXPECT_EQ(sent.connection, requester.vlmHandle);
      EXPECT_EQ(sent.requestFragments, 1u);
      EXPECT_EQ(sent.replyFragments, 1u);
    }
  }
}

TEST(NcpClient, ConnectionNumberIsTheThirdReplyByteOfAnEmptyRequest) {
  struct Case {
    ScriptedReply reply;
    std::uint32_t number;
  };
  // The fourth byte, 0x33, lies beyond the three accepted and must not leak into the number. The
  // second case fails without reply data, so the number is read from zeros.
  for (const Case& c : {Case{{0, {0x11, 0x22, 0x05, 0x33}}, 5}, Case{{0xFF, {}}, 0}}) {
    RecordingRequester requester;
    requester.replies = {c.reply};
    RequesterState state;
    NcpClient client(requester, state);
    EXPECT_EQ(client.connectionNumber(), c.number);
    ASSERT_EQ(requester.sent.size(), 1u);
    EXPECT_EQ(requester.sent[0].function, 0x13);
    // Even the length word is absent, because connectionNumber moves the write position back to 0.
    EXPECT_TRUE(requester.sent[0].bytes.empty());
    EXPECT_EQ(requester.sent[0].replyLength, 3u);
  }
}

}  // namespace
}  // namespace ormiva
