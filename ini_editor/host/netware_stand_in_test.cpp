#include "host/netware_stand_in.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/netware_description.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using Bytes = std::vector<std::uint8_t>;

NetwareStandIn standInFor(const std::string& text) {
  platform::testing::MemoryFileSystem files;
  files.files["nw.ini"] = text;
  testing::FakeConsole console;
  return NetwareStandIn(loadNetwareDescription(files, "nw.ini", console));
}

Bytes withText(Bytes head, std::string_view text) {
  head.insert(head.end(), text.begin(), text.end());
  return head;
}

// A server's answer through the shell: the completion code and the reply bytes it accepted.
struct Answer {
  std::uint8_t code;
  Bytes reply;
};

// Sends `request` through the shell; bytes past the accepted reply must stay untouched.
Answer ask(NetwareStandIn& standIn, std::uint8_t function, const Bytes& request,
           std::size_t replyLength) {
  // The extra 8 bytes are a guard area behind the part handed over as the reply, and they are
  // dropped before the answer is returned.
  Bytes buffer(replyLength + 8, 0);
  const std::uint8_t code =
      standIn.shellRequest(function, request, std::span(buffer.data(), replyLength));
  for (std::size_t index = replyLength; index < buffer.size(); ++index)
    EXPECT_EQ(buffer[index], 0) << "written past the reply at " << index;
  buffer.resize(replyLength);
  return {code, buffer};
}

// For user JOE this gives 0, 9, 0x35, 0, 1, 3 and the letters, with the length word counting all 9
// bytes. That word's high byte is fixed at 0, so a name may have at most 249 letters.
Bytes objectIdRequest(std::uint16_t type, std::string_view name) {
  const auto n = static_cast<std::uint8_t>(name.size());
  return withText({0, static_cast<std::uint8_t>(6 + n), 0x35, static_cast<std::uint8_t>(type >> 8),
                   static_cast<std::uint8_t>(type), n},
                  name);
}

Bytes propertyRequest(std::string_view name, std::uint8_t segment,
                      std::string_view property = "GROUPS_I'M_IN") {
  const auto n = static_cast<std::uint8_t>(name.size());
  const auto p = static_cast<std::uint8_t>(property.size());
  // The type is fixed at 1, a user. The segment number stands between the two names, and JOE with
  // the default property gives a length of 8 + 3 + 13 = 24.
  Bytes request = withText({0, static_cast<std::uint8_t>(8 + n + p), 0x3D, 0, 1, n}, name);
  request.push_back(segment);
  request.push_back(p);
  return withText(request, property);
}

std::uint32_t longAt(const Bytes& bytes, std::size_t offset) {
  return std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
         std::uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
}

Bytes objectNameRequest(std::uint32_t id) {
  return {0,
          7,
          0x36,
          static_cast<std::uint8_t>(id >> 24),
          static_cast<std::uint8_t>(id >> 16),
          static_cast<std::uint8_t>(id >> 8),
          static_cast<std::uint8_t>(id)};
}

std::string nameAt(const Bytes& reply) {
  std::string name(reply.begin() + 6, reply.begin() + 54);
  return name.substr(0, name.find('\0'));
}

TEST(NetwareStandIn, AnswersBinderyLookupsExactlyAsSent) {
  NetwareStandIn standIn = standInFor("[Groups]\njoe=Everyone,STAFF\n");
  const Answer user = ask(standIn, 0x17, objectIdRequest(1, "JOE"), 54);
  ASSERT_EQ(user.code, 0);
  EXPECT_NE(longAt(user.reply, 0), 0u);
  EXPECT_EQ(user.reply[5], 1);
  EXPECT_EQ(nameAt(user.reply), "JOE");

  struct Case {
    std::uint16_t type;
    const char* name;
  };
  // Each lookup misses a stored object by one thing: letter case, a missing letter, or the type.
  for (const Case& c : {Case{1, "joe"}, Case{1, "JO"}, Case{2, "JOE"}, Case{1, "STAFF"}}) {
    EXPECT_EQ(ask(standIn, 0x17, objectIdRequest(c.type, c.name), 54).code, kServerNoSuchObject)
        << c.name;
  }
  const Answer group = ask(standIn, 0x17, objectIdRequest(2, "STAFF"), 54);
  ASSERT_EQ(group.code, 0);
  // The ID comes from the server's own reply, so the test does not depend on how objects are
  // numbered.
  const Answer named = ask(standIn, 0x17, objectNameRequest(longAt(group.reply, 0)), 54);
  ASSERT_EQ(named.code, 0);
  EXPECT_EQ(named.reply[5], 2);
  EXPECT_EQ(nameAt(named.reply), "STAFF");
  EXPECT_EQ(ask(standIn, 0x17, objectNameRequest(0x7777), 54).code, kServerNoSuchObject);
}

TEST(NetwareStandIn, SpreadsMoreThanThirtyTwoGroupsOverFlaggedSegments) {
  std::string groups;
  // 33 names are one more than a segment of 32 IDs holds.
  for (int index = 1; index <= 33; ++index) {
    groups += index > 1 ? ",G" : "G";
    groups += std::to_string(index);
  }
  NetwareStandIn standIn = standInFor("[Groups]\nJOE=" + groups + "\nANN=\n");

  const Answer first = ask(standIn, 0x17, propertyRequest("JOE", 1), 130);
  const Answer second = ask(standIn, 0x17, propertyRequest("JOE", 2), 130);
  ASSERT_EQ(first.code, 0);
  ASSERT_EQ(second.code, 0);
  EXPECT_NE(first.reply[128], 0);
  EXPECT_EQ(second.reply[128], 0);
  std::set<std::uint32_t> ids;
  for (std::size_t place = 0; place < 32; ++place)
    ids.insert(longAt(first.reply, place * 4));
  ids.insert(longAt(second.reply, 0));
  // The set drops duplicates, so a size of 33 shows that no ID came twice across the two segments.
  EXPECT_EQ(ids.size(), 33u);
  EXPECT_EQ(ids.count(0), 0u);
  // One ID takes 4 of the 128 bytes, and the 31 free places must be zero.
  EXPECT_EQ(Bytes(second.reply.begin() + 4, second.reply.begin() + 128), Bytes(124, 0));
  const Answer last = ask(standIn, 0x17, objectNameRequest(longAt(second.reply, 0)), 54);
  EXPECT_EQ(nameAt(last.reply), "G33");

  const Answer none = ask(standIn, 0x17, propertyRequest("ANN", 1), 130);
  ASSERT_EQ(none.code, 0);
  // The 128 ID bytes and the flag for further segments are compared; the last byte is left out,
  // since it carries the property's set flag.
  EXPECT_EQ(Bytes(none.reply.begin(), none.reply.begin() + 129), Bytes(129, 0));

  EXPECT_EQ(ask(standIn, 0x17, propertyRequest("JOE", 3), 130).code, kServerNoSuchSegment);
  EXPECT_EQ(ask(standIn, 0x17, propertyRequest("JOE", 0), 130).code, kServerNoSuchSegment);
  EXPECT_EQ(ask(standIn, 0x17, propertyRequest("JOE", 1, "GROUPS_I'M_I"), 130).code,
            kServerNoSuchProperty);
  EXPECT_EQ(ask(standIn, 0x17, propertyRequest("BOB", 1), 130).code, kServerNoSuchObject);
}

TEST(NetwareStandIn, RefusesMalformedRequestsWithoutReplying) {
  struct Case {
    const char* what;
    std::uint8_t function;
    Bytes request;
  };
  // Both start from a valid 9-byte request. The first then claims 10 bytes; the second still
  // claims 9 but has lost its last letter.
  Bytes wrongLength = objectIdRequest(1, "JOE");
  wrongLength[1] += 1;
  Bytes shortName = objectIdRequest(1, "JOE");
  shortName.pop_back();
  for (const Case& c : {
           Case{"length word one too many", 0x17, wrongLength},
           Case{"name shorter than its length byte", 0x17, shortName},
           Case{"connection request with its length high first", 0x17, {0, 7, 0x1C, 1, 0, 0, 0}},
           Case{"server version with a stray byte", 0x17, {0, 4, 0x11, 0}},
           Case{"unknown subfunction", 0x17, {0, 3, 0x99}},
           Case{"no subfunction", 0x17, {0, 2}},
           Case{"connection number with request data", 0x13, {0, 2}},
           Case{"unknown function", 0x22, {0, 3, 0x11}},
       }) {
    // JOE is logged in on connection 1, so the connection request would succeed if its length came
    // low byte first. As sent, it reads as 1792.
    NetwareStandIn standIn = standInFor("[Server]\nUser=JOE\n[Groups]\nJOE=STAFF\n");
    const Answer answer = ask(standIn, c.function, c.request, 128);
    EXPECT_EQ(answer.code, kServerFailure) << c.what;
    EXPECT_EQ(answer.reply, Bytes(128, 0)) << c.what;
  }
}

TEST(NetwareStandIn, WritesNoMoreThanTheReplyAccepts) {
  NetwareStandIn standIn = standInFor("[Groups]\nJOE=STAFF\n");
  const Answer answer = ask(standIn, 0x17, objectIdRequest(1, "JOE"), 8);
  EXPECT_EQ(answer.code, 0);
  // Two letters of the name fit after the 4 ID bytes and the type. The ID is not compared, because
  // the server picks it.
  EXPECT_EQ(Bytes(answer.reply.begin() + 4, answer.reply.end()), (Bytes{0, 1, 'J', 'O'}));
}

TEST(NetwareStandIn, TellsWhoIsLoggedInOnItsConnection) {
  NetwareStandIn standIn = standInFor("[Workstation]\nConnection=7\n[Server]\nUser=joe\n");
  // The three bytes are the start of a 6-byte layout, and 7 is the configured number rather than
  // the shell's connection ID 1.
  EXPECT_EQ(ask(standIn, 0x13, {}, 3).reply, (Bytes{0, 0, 7}));
  const Answer version = ask(standIn, 0x17, {0, 3, 0x11}, 128);
  EXPECT_EQ(version.reply[48], 3);

  // The same question in its two forms: a 4-byte number with the length low byte first, and a
  // 1-byte number with it high byte first. The 62 bytes are the 54-byte object part, 7 bytes of
  // login time and a zero.
  for (const Bytes& request : {Bytes{7, 0, 0x1C, 7, 0, 0, 0}, Bytes{0, 4, 0x16, 7}}) {
    const Answer information = ask(standIn, 0x17, request, 62);
    ASSERT_EQ(information.code, 0);
    EXPECT_EQ(nameAt(information.reply), "JOE");
    EXPECT_EQ(information.reply[5], 1);
  }
  // Bytes 7, 0, 1, 0 mean 65543, so a comparison of the low byte alone would take this for
  // connection 7.
  EXPECT_EQ(ask(standIn, 0x17, {7, 0, 0x1C, 7, 0, 1, 0}, 62).code, kServerFailure);
  EXPECT_EQ(ask(standIn, 0x17, {0, 4, 0x16, 8}, 62).code, kServerFailure);

  NetwareStandIn nobody = standInFor("[Server]\nUser=\n");
  EXPECT_EQ(ask(nobody, 0x17, {0, 4, 0x16, 1}, 62).code, kServerFailure);
}

TEST(NetwareStandIn, PlaysTheShellOrVlmOnItsOneConnection) {
  NetwareStandIn netx = standInFor("[Groups]\nJOE=STAFF\n");
  EXPECT_FALSE(netx.detectVlm().present);
  EXPECT_TRUE(netx.detectIpx());
  EXPECT_EQ(netx.shellDefaultConnection(), 1);
  // The choice stays in force for later requests until it is set again, and the workstation has no
  // connection 2.
  netx.shellSetPreferredConnection(2);
  EXPECT_EQ(ask(netx, 0x17, objectIdRequest(1, "JOE"), 54).code, kShellCallFailed);
  netx.shellSetPreferredConnection(1);
  EXPECT_EQ(ask(netx, 0x17, objectIdRequest(1, "JOE"), 54).code, 0);

  NetwareStandIn vlm = standInFor("[Workstation]\nRequester=VLM\nIPX=0\n[Groups]\nJOE=STAFF\n");
  EXPECT_FALSE(vlm.detectIpx());
  const VlmCheck check = vlm.detectVlm();
  ASSERT_TRUE(check.present);
  const std::uint16_t handle = vlm.vlmConnection(check.entry);
  EXPECT_NE(handle, 0);
  // BOB is not in the bindery, so the server gives 0xFC, which has to come back from VLM as
  // 0x89FC.
  Bytes request = objectIdRequest(1, "BOB");
  Bytes reply(54, 0);
  const VlmFragment requestFragment{request.data(), static_cast<std::uint16_t>(request.size())};
  const VlmFragment replyFragment{reply.data(), 54};
  EXPECT_EQ(vlm.vlmRequest(check.entry, 0x17, handle, std::span(&requestFragment, 1),
                           std::span(&replyFragment, 1)),
            0x8900 | kServerNoSuchObject);
  EXPECT_EQ(vlm.vlmRequest(check.entry, 0x17, handle + 1, std::span(&requestFragment, 1),
                           std::span(&replyFragment, 1)),
            kVlmBadConnection);
  // Its shell emulation answers on the same connection, with 8-bit codes.
  EXPECT_EQ(ask(vlm, 0x17, request, 54).code, kServerNoSuchObject);
  EXPECT_EQ(ask(vlm, 0x17, objectIdRequest(1, "JOE"), 54).code, 0);

  // VLM is still found without a connection; what is missing is the handle, and the shell request
  // stops before it reaches the server.
  NetwareStandIn detached = standInFor("[Workstation]\nRequester=VLM\nConnection=0\n");
  EXPECT_EQ(detached.vlmConnection(detached.detectVlm().entry), 0);
  EXPECT_EQ(detached.shellDefaultConnection(), 0);
  EXPECT_EQ(ask(detached, 0x13, {}, 3).code, kShellCallFailed);
}

}  // namespace
}  // namespace ormiva
