#pragma once
// A requester for tests: records every call and every request byte, and answers from a script
// of replies or through another requester.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "conditions/ncp_protocol.h"
#include "conditions/requester.h"

namespace ormiva::testing {

/// One request as it left the client.
struct SentRequest {
  bool throughVlm = false;
  std::uint8_t function = 0;
  std::uint16_t connection = 0;  ///< the VLM handle, or the shell connection in effect
  FarAddress entry;              ///< the VLM entry called; null through the shell
  std::size_t requestFragments = 0;
  std::size_t replyFragments = 0;
  std::vector<std::uint8_t> bytes;  ///< the request as sent, length word included
  std::size_t replyLength = 0;      ///< reply bytes accepted
  bool replyWasZero = true;         ///< the reply buffer came zero-filled

  /// The subfunction byte of a function 17h request; 0 for others.
  std::uint8_t subfunction() const {
    return function == kNcpServices && bytes.size() > 2 ? bytes[2] : 0;
  }
};

/// A reply the script hands back: its completion code and the bytes the server sent.
struct ScriptedReply {
  std::uint16_t code = 0;
  std::vector<std::uint8_t> bytes;
};

/// Records calls and requests; answers from `replies` in order (code 0 and no bytes when the
/// script has run out), or forwards everything to `inner` when that is set.
class RecordingRequester : public Requester {
 public:
  VlmCheck detectVlm() override {
    calls.push_back("detectVlm");
    if (inner)
      return inner->detectVlm();
    return vlm ? VlmCheck{true, entry} : VlmCheck{};
  }
  bool detectIpx() override {
    calls.push_back("detectIpx");
    return inner ? inner->detectIpx() : ipx;
  }
  std::uint16_t vlmConnection(FarAddress called) override {
    calls.push_back("vlmConnection");
    return inner ? inner->vlmConnection(called) : vlmHandle;
  }
  std::uint8_t shellDefaultConnection() override {
    calls.push_back("shellDefaultConnection");
    return inner ? inner->shellDefaultConnection() : defaultConnection;
  }
  void shellSetPreferredConnection(std::uint16_t connection) override {
    calls.push_back("shellSetPreferredConnection " + std::to_string(connection));
    preferred = connection;
    if (inner)
      inner->shellSetPreferredConnection(connection);
  }
  std::uint16_t vlmRequest(FarAddress called, std::uint8_t function, std::uint16_t connection,
                           std::span<const VlmFragment> requestFragments,
                           std::span<const VlmFragment> replyFragments) override {
    calls.push_back("vlmRequest");
    SentRequest request{
        true, function, connection, called, requestFragments.size(), replyFragments.size(),
        {},   0,        true};
    for (const VlmFragment& fragment : requestFragments)
      request.bytes.insert(request.bytes.end(), fragment.buffer, fragment.buffer + fragment.length);
    for (const VlmFragment& fragment : replyFragments) {
      request.replyLength += fragment.length;
      request.replyWasZero = request.replyWasZero && isZero({fragment.buffer, fragment.length});
    }
    sent.push_back(request);
    if (inner)
      return inner->vlmRequest(called, function, connection, requestFragments, replyFragments);
    const ScriptedReply reply = next();
    if (!replyFragments.empty())
      copyReply(reply, {replyFragments[0].buffer, replyFragments[0].length});
    return reply.code;
  }
  std::uint8_t shellRequest(std::uint8_t function, std::span<const std::uint8_t> bytes,
                            std::span<std::uint8_t> reply) override {
    calls.push_back("shellRequest");
    const std::uint16_t connection = preferred != 0 ? preferred : defaultConnection;
    sent.push_back({false,
                    function,
                    connection,
                    {},
                    0,
                    0,
                    {bytes.begin(), bytes.end()},
                    reply.size(),
                    isZero(reply)});
    if (inner)
      return inner->shellRequest(function, bytes, reply);
    const ScriptedReply scripted = next();
    copyReply(scripted, reply);
    return static_cast<std::uint8_t>(scripted.code);
  }

  /// The requests sent with subfunction `subfunction`.
  std::vector<SentRequest> withSubfunction(std::uint8_t subfunction) const {
    std::vector<SentRequest> found;
    std::copy_if(sent.begin(), sent.end(), std::back_inserter(found),
                 [&](const SentRequest& request) { return request.subfunction() == subfunction; });
    return found;
  }

  // What the fake workstation has, when it answers by itself.
  bool ipx = true;
  bool vlm = false;
  FarAddress entry{0x0100, 0xC000};
  std::uint16_t vlmHandle = 7;
  std::uint8_t defaultConnection = 1;
  std::deque<ScriptedReply> replies;
  Requester* inner = nullptr;

  // What was asked of it.
  std::vector<std::string> calls;
  std::vector<SentRequest> sent;
  std::uint16_t preferred = 0;

 private:
  static bool isZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
  }
  static void copyReply(const ScriptedReply& reply, std::span<std::uint8_t> buffer) {
    std::copy_n(reply.bytes.begin(), std::min(reply.bytes.size(), buffer.size()), buffer.begin());
  }
  ScriptedReply next() {
    if (replies.empty())
      return {};
    ScriptedReply reply = replies.front();
    replies.pop_front();
    return reply;
  }
};

}  // namespace ormiva::testing
