#pragma once
#include "conditions/requester.h"

namespace ormiva {

/// A workstation without IPX driver and requester: every check fails and nothing is answered.
class NoNetwareRequester : public Requester {
 public:
  VlmCheck detectVlm() override { return {}; }
  bool detectIpx() override { return false; }
  std::uint16_t vlmConnection(FarAddress) override { return 0; }
  std::uint8_t shellDefaultConnection() override { return 0; }
  void shellSetPreferredConnection(std::uint16_t) override {}
  std::uint16_t vlmRequest(FarAddress, std::uint8_t, std::uint16_t, std::span<const VlmFragment>,
                           std::span<const VlmFragment>) override {
    return kVlmCallFailed;
  }
  std::uint8_t shellRequest(std::uint8_t, std::span<const std::uint8_t>,
                            std::span<std::uint8_t>) override {
    return kShellCallFailed;
  }
};

}  // namespace ormiva
