/*
 * Drives the membership built by makeHostGroupMembership with a description held in memory, and
 * checks both its answers and what reaches a fake console. The tests that expect an answer call
 * checkNetwareAvailable before isGroupMember, because the requester is obtained, and the
 * description read, in that first call.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/program_exit.h"
#include "base/runtime.h"
#include "conditions/netware_membership.h"
#include "host/host_platform.h"
#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using testing::FakeConsole;
using testing::FakeEnvironment;

// ORMIVA_NETWARE names a description file in memory.
class HostMembership : public ::testing::Test {
 protected:
  // Only the variable is set here; the file it names exists once describe has run, which must be
  // before checkNetwareAvailable reads it.
  void SetUp() override { environment_.variables["ORMIVA_NETWARE"] = file_; }
  void describe(const std::string& text) { files_.files[file_] = text; }

  const std::string file_ = "netware.ini";
  platform::testing::MemoryFileSystem files_;
  FakeEnvironment environment_;
  FakeConsole console_;
  Options options_;
};

TEST_F(HostMembership, WithoutTheVariableNoRequesterIsLoaded) {
  // What silence does to the message is isGroupMember's.
  FakeEnvironment empty;
  // Uses its own environment, as SetUp has already put the variable into environment_.
  auto membership = makeHostGroupMembership(empty, files_);
  membership->checkNetwareAvailable(console_);
  EXPECT_FALSE(membership->isGroupMember("STAFF", console_, options_));
  EXPECT_EQ(console_.output, "Netware NETX/VLM not loaded for \"MEMBER OF\"\n");
}

TEST_F(HostMembership, AnswersFromTheDescriptionFile) {
  // The user is "joe" in one section and "JOE" in the other; they match because the parser stores
  // names in upper case.
  describe("[Workstation]\r\nRequester=VLM\r\n[Server]\r\nUser=joe\r\n[Groups]\r\nJOE=STAFF\r\n");
  auto membership = makeHostGroupMembership(environment_, files_);
  membership->checkNetwareAvailable(console_);
  EXPECT_TRUE(membership->isGroupMember("STAFF", console_, options_));
  EXPECT_FALSE(membership->isGroupMember("ADMIN", console_, options_));
  EXPECT_EQ(console_.output, "");
}

TEST_F(HostMembership, AFaultyDescriptionEndsTheRunAtStartUp) {
  describe("[Workstation]\nIPX=1\nIPX=0\n");
  auto membership = makeHostGroupMembership(environment_, files_);
  try {
    membership->checkNetwareAvailable(console_);
    ADD_FAILURE() << "the run went on";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_EQ(console_.output, "**** ERROR **** NetWare stand-in <" + file_ +
                                 "> line 3: key \"IPX\" appears twice in [Workstation]\n");
}

TEST_F(HostMembership, BeforeTheStartUpCheckNothingIsAsked) {
  // The factory fails the test if it is called at all; its null result only satisfies the return
  // type.
  NetwareMembership membership([](Console&) -> std::unique_ptr<Requester> {
    ADD_FAILURE() << "requester obtained";
    return nullptr;
  });
  EXPECT_FALSE(membership.isGroupMember("STAFF", console_, options_));
}

}  // namespace
}  // namespace ormiva
