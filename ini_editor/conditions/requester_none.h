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
    return kNoAnswer;
  }
  std::uint8_t shellRequest(std::uint8_t, std::span<const std::uint8_t>,
                            std::span<std::uint8_t>) override {
    return kNoAnswer & 0xFF;
  }

  /// The completion code of every request: nobody is there to answer.
  static constexpr std::uint16_t kNoAnswer = 0x88FF;
};

}  // namespace ormiva
