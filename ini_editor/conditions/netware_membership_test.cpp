/*
 * Runs the start-up check against a scripted requester for combinations of IPX driver, VLM and
 * connection number, comparing both the verdict and the number of requests sent.
 */
#include "conditions/netware_membership.h"

#include <gtest/gtest.h>

#include "testing/requester_recorder.h"

namespace ormiva {
namespace {

using testing::RecordingRequester;

TEST(CheckNetwareAvailable, NeedsIpxAndEitherVlmOrAShellConnection) {
  struct Case {
    const char* what;
    bool ipx;
    bool vlm;
    std::uint8_t connectionNumber;  // third byte of the connection-number reply
    bool available;
    std::size_t requests;
  };
  // Without IPX the check ends before any request, even though the scripted number is 1. With
  // connection number 0, VLM alone decides the outcome.
  for (const Case& c : {Case{"no IPX driver", false, false, 1, false, 0},
                        Case{"no IPX driver under VLM", false, true, 1, false, 0},
                        Case{"shell without a connection", true, false, 0, false, 1},
                        Case{"shell with a connection", true, false, 4, true, 1},
                        Case{"VLM without a connection", true, true, 0, true, 1}}) {
    RecordingRequester requester;
    requester.ipx = c.ipx;
    requester.vlm = c.vlm;
    requester.replies = {{0, {0, 0, c.connectionNumber}}};
    RequesterState state;
    checkNetwareAvailable(requester, state);
    EXPECT_EQ(state.netwareAvailable, c.available) << c.what;
    // Has to be an ASSERT, since sent[0] is read next.
    ASSERT_EQ(requester.sent.size(), c.requests) << c.what;
    if (c.requests) {
      EXPECT_EQ(requester.sent[0].function, 0x13) << c.what;
    }
  }
}

}  // namespace
}  // namespace ormiva
