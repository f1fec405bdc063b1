#pragma once
#include <cstdint>
#include <span>

#include "conditions/requester.h"
#include "host/netware_description.h"
#include "host/netware_server.h"

namespace ormiva {

/// A workstation's IPX driver and requester (the shell or VLM) in front of the stand-in server,
/// as a description file sets them up. The workstation has at most one connection: shell
/// connection ID 1 and VLM handle 1, when attached.
class NetwareStandIn : public Requester {
 public:
  /// The workstation and server that `description` sets up.
  explicit NetwareStandIn(const NetwareDescription& description);

  VlmCheck detectVlm() override;
  bool detectIpx() override;
  std::uint16_t vlmConnection(FarAddress entry) override;
  std::uint8_t shellDefaultConnection() override;
  void shellSetPreferredConnection(std::uint16_t connection) override;
  std::uint16_t vlmRequest(FarAddress entry, std::uint8_t function, std::uint16_t connection,
                           std::span<const VlmFragment> requestFragments,
                           std::span<const VlmFragment> replyFragments) override;
  std::uint8_t shellRequest(std::uint8_t function, std::span<const std::uint8_t> request,
                            std::span<std::uint8_t> reply) override;

  /// The entry point VLM reports.
  static constexpr FarAddress kVlmEntry{0x0010, 0xD800};

 private:
  bool ipx_;
  bool vlm_;
  bool attached_;
  std::uint16_t preferred_ = 0;  // 0: none, requests go to the default connection
  NetwareServer server_;
};

}  // namespace ormiva
