/*
 * Plays the workstation side: it reports which drivers and connection exist and passes requests on
 * to the server object it owns. Both request paths check attachment and connection before the
 * server is asked. The VLM path also checks the entry point and works through fragments, while the
 * shell path hands its buffers straight on. The preferred connection can change after construction
 * and affects shell requests alone.
 */
#include "host/netware_stand_in.h"

#include <algorithm>
#include <vector>

namespace ormiva {

namespace {

// The workstation's only connection, as the shell and VLM number it.
constexpr std::uint16_t kOnlyConnection = 1;

}  // namespace

NetwareStandIn::NetwareStandIn(const NetwareDescription& description)
    : ipx_(description.ipx),
      vlm_(description.requester == RequesterKind::Vlm),
      attached_(description.connection != 0),
      server_(description) {}

VlmCheck NetwareStandIn::detectVlm() {
  if (!vlm_)
    return {};
  return {true, kVlmEntry};
}

bool NetwareStandIn::detectIpx() {
  return ipx_;
}

std::uint16_t NetwareStandIn::vlmConnection(FarAddress entry) {
  // The result is VLM's handle, not the number from the description: Connection=7 also gives 1
  // here, while the server reports the 7.
  return vlm_ && entry == kVlmEntry && attached_ ? kOnlyConnection : 0;
}

std::uint8_t NetwareStandIn::shellDefaultConnection() {
  return attached_ ? kOnlyConnection : 0;
}

void NetwareStandIn::shellSetPreferredConnection(std::uint16_t connection) {
  preferred_ = connection;
}

std::uint16_t NetwareStandIn::vlmRequest(FarAddress entry, std::uint8_t function,
                                         std::uint16_t connection,
                                         std::span<const VlmFragment> requestFragments,
                                         std::span<const VlmFragment> replyFragments) {
  if (!vlm_ || entry != kVlmEntry)
    return kVlmCallFailed;
  if (!attached_ || connection != kOnlyConnection)
    return kVlmBadConnection;
  // Gather the request from its fragments and scatter the reply over the reply fragments.
  std::vector<std::uint8_t> request;
  for (const VlmFragment& fragment : requestFragments) {
    if (!fragment.buffer && fragment.length != 0)
      return kVlmCallFailed;
    request.insert(request.end(), fragment.buffer, fragment.buffer + fragment.length);
  }
  std::size_t accepted = 0;
  // Reply buffers are checked before the server is asked, so a bad one leaves the others
  // untouched.
  for (const VlmFragment& fragment : replyFragments) {
    if (!fragment.buffer && fragment.length != 0)
      return kVlmCallFailed;
    accepted += fragment.length;
  }
  std::vector<std::uint8_t> reply(accepted, 0);
  const std::uint8_t code = server_.answer(function, request, reply);
  // VLM passes a server's completion code on in the low byte of its server error class.
  if (code != 0)
    return static_cast<std::uint16_t>(kVlmServerError | code);
  // The whole reply is copied, so places past the server's layout become zero. Fragments of 6 and
  // 48 bytes would split an object reply into ID with type, and name.
  std::size_t position = 0;
  for (const VlmFragment& fragment : replyFragments) {
    std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(position), fragment.length,
                fragment.buffer);
    position += fragment.length;
  }
  return 0;
}

std::uint8_t NetwareStandIn::shellRequest(std::uint8_t function,
                                          std::span<const std::uint8_t> request,
                                          std::span<std::uint8_t> reply) {
  // A preferred connection other than 1 makes the call fail; it does not fall back to the default.
  const std::uint16_t connection = preferred_ != 0 ? preferred_ : shellDefaultConnection();
  if (!attached_ || connection != kOnlyConnection)
    return kShellCallFailed;
  return server_.answer(function, request, reply);
}

}  // namespace ormiva
