/*
 * Checks the exact bytes BinderyClient sends and how it decodes replies, with no network involved.
 * Each case gives a RecordingRequester one prepared reply, makes one call, then compares the
 * recorded request and the returned fields. Requester and state are created anew per case, so the
 * recorded request is always at index 0.
 */
#include "conditions/bindery_client.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/requester_recorder.h"

namespace ormiva {
namespace {

using testing::RecordingRequester;
using Bytes = std::vector<std::uint8_t>;

// Adds `text` without a length or a closing zero; where a request needs a length byte, the caller
// puts it last in `head`.
Bytes bytesOf(std::initializer_list<std::uint8_t> head, std::string_view text = {}) {
  Bytes bytes(head);
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

TEST(GetObjectId, SendsTheNameCutToFortyEightAndUpperCased) {
  // The cut at 48 keeps 46 letters and "bc" and drops "xy".
  const std::string fifty = std::string(46, 'a') + "bcxy";  // 50 characters
  const std::string sent48 = std::string(46, 'A') + "BC";
  struct Case {
    std::string name;
    Bytes request;
  };
  // The first two expected bytes hold the size of the whole request, themselves included: 6 bytes
  // before the name and 10 of name make 16, or 0x10; with 48 of name it is 54, or 0x36.
  for (const Case& c :
       {Case{"joe.Smith1", bytesOf({0x00, 0x10, 0x35, 0x00, 0x01, 10}, "JOE.SMITH1")},
        Case{fifty, bytesOf({0x00, 0x36, 0x35, 0x00, 0x01, 48}, sent48)}}) {
    RecordingRequester requester;
    requester.replies = {{0, {0x12, 0x34, 0x56, 0x78, 0, 1}}};
    RequesterState state;
    BinderyClient client(requester, state);
    const ObjectIdReply reply = client.getObjectId(c.name, kUserObject);
    EXPECT_EQ(reply.completionCode, 0);
    EXPECT_EQ(reply.objectId, 0x12345678u);
    // An ASSERT, because indexing an empty list below would be undefined.
    ASSERT_EQ(requester.sent.size(), 1u);
    EXPECT_EQ(requester.sent[0].bytes, c.request) << c.name;
    EXPECT_EQ(requester.sent[0].replyLength, 54u);
    EXPECT_EQ(requester.sent[0].function, 0x17);
  }
}

TEST(GetObjectName, SendsTheIdHighFirstAndReadsTypeAndName) {
  const std::string name48(48, 'G');
  // The short name is ended by the zero padding; the 48-character one fills its field, so no zero
  // follows it and the length limit must end it.
  for (const std::string& name : {std::string("STAFF"), name48}) {
    RecordingRequester requester;
    Bytes reply = bytesOf({0x12, 0x34, 0x56, 0x78, 0x00, 0x02}, name);
    reply.resize(54, 0);
    requester.replies = {{0, reply}};
    RequesterState state;
    BinderyClient client(requester, state);
    const ObjectNameReply answer = client.getObjectName(0x12345678);
    EXPECT_EQ(answer.objectName, ShortText(name));
    EXPECT_EQ(answer.objectType, 2);
    ASSERT_EQ(requester.sent.size(), 1u);
    EXPECT_EQ(requester.sent[0].bytes, (Bytes{0x00, 0x07, 0x36, 0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(requester.sent[0].replyLength, 54u);
  }
}

TEST(ReadPropertyValue, SendsNameSegmentAndPropertyCutAndUpperCased) {
  struct Case {
    std::string name;
    std::string property;
    Bytes request;
  };
  const std::string longName = std::string(48, 'u') + "zz";
  Bytes longest = bytesOf({0x00, 71, 0x3D, 0x00, 0x01, 48}, std::string(48, 'U'));
  // The 2 is the segment number and 15 the length of the cut property name. With 54 bytes before
  // them, the request comes to 54 + 2 + 15 = 71 bytes.
  for (std::uint8_t b : bytesOf({2, 15}, "GROUPS_I'M_IN_A"))
    longest.push_back(b);
  Bytes simple = bytesOf({0x00, 0x18, 0x3D, 0x00, 0x01, 3}, "ANN");
  for (std::uint8_t b : bytesOf({2, 13}, "GROUPS_I'M_IN"))
    simple.push_back(b);
  for (const Case& c :
       {Case{"ann", "groups_i'm_in", simple}, Case{longName, "groups_i'm_in_and_more", longest}}) {
    RecordingRequester requester;
    Bytes reply(128, 0);
    // A single marked byte at index 3 shows that the value is copied from the start of the reply
    // without a shift.
    reply[3] = 0x2A;
    // After the 128 value bytes, these two land at offsets 128 and 129; their different values
    // would expose swapped fields.
    reply.push_back(0xFF);
    reply.push_back(0x02);
    requester.replies = {{0, reply}};
    RequesterState state;
    BinderyClient client(requester, state);
    const PropertyValueReply value = client.readPropertyValue(c.name, kUserObject, 2, c.property);
    ASSERT_EQ(requester.sent.size(), 1u);
    EXPECT_EQ(requester.sent[0].bytes, c.request) << c.name;
    EXPECT_EQ(requester.sent[0].replyLength, 130u);
    EXPECT_EQ(value.value[3], 0x2A);
    EXPECT_EQ(value.moreSegments, 0xFF);
    EXPECT_EQ(value.propertyFlags, 0x02);
  }
}

}  // namespace
}  // namespace ormiva
