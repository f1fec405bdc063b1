#pragma once
#include <cstdint>
#include <span>

namespace ormiva {

/// A real-mode far address: offset and segment. Null (both 0) when there is none.
struct FarAddress {
  std::uint16_t offset = 0;
  std::uint16_t segment = 0;

  /// True when the address is 0000:0000.
  bool isNull() const { return offset == 0 && segment == 0; }
  friend bool operator==(const FarAddress&, const FarAddress&) = default;
};

/// One entry of a VLM fragment list: a buffer and its length. On DOS it is laid out as the far
/// address (offset, segment) and the length word, all low byte first; here the buffer is a span.
struct VlmFragment {
  std::uint8_t* buffer = nullptr;
  std::uint16_t length = 0;
};

/// What the installation check of the VLM requester answered.
struct VlmCheck {
  bool present = false;  ///< AX came back 0
  FarAddress entry;      ///< ES:BX, the requester's far entry point; null when absent
};

/// VLM's completion code for a call it cannot take or deliver: no requester behind it, a wrong
/// entry point or fragment list.
constexpr std::uint16_t kVlmCallFailed = 0x88FF;
/// VLM's completion code for a call on a connection handle it does not know.
constexpr std::uint16_t kVlmBadConnection = 0x8801;
/// VLM's class of a server's completion code, which it passes on in the low byte.
constexpr std::uint16_t kVlmServerError = 0x8900;
/// The shell's completion code for a request it cannot deliver: no connection, or no shell.
constexpr std::uint8_t kShellCallFailed = 0xFF;

/// The NetWare requester of the workstation, reduced to the calls the membership test makes.
/// Abstract because on this host no real requester exists: a stand-in or a test fake answers.
class Requester {
 public:
  virtual ~Requester() = default;
  /// Multiplex installation check of the VLM requester (AX = 7A20h, BX = 0).
  virtual VlmCheck detectVlm() = 0;
  /// Multiplex installation check of the IPX driver (AX = 7A00h); true when AL came back FFh.
  virtual bool detectIpx() = 0;
  /// Far call of `entry` for the default connection (module 0043h, function 0006h, BX = 1);
  /// returns CX, the connection handle.
  virtual std::uint16_t vlmConnection(FarAddress entry) = 0;
  /// Shell call F002h; returns AL, the default connection ID (0 when none).
  virtual std::uint8_t shellDefaultConnection() = 0;
  /// Shell call F000h with DX = `connection`, the connection to prefer.
  virtual void shellSetPreferredConnection(std::uint16_t connection) = 0;
  /// Far call of `entry` for an NCP request (module 0020h, function 0006h) on `connection`,
  /// with the request and reply fragment lists; returns AX, the 16-bit completion code.
  virtual std::uint16_t vlmRequest(FarAddress entry, std::uint8_t function,
                                   std::uint16_t connection,
                                   std::span<const VlmFragment> requestFragments,
                                   std::span<const VlmFragment> replyFragments) = 0;
  /// Shell call F2h for NCP `function` on the preferred (else default) connection: sends
  /// `request`, accepts up to `reply.size()` bytes into `reply`; returns AL, the completion code.
  virtual std::uint8_t shellRequest(std::uint8_t function, std::span<const std::uint8_t> request,
                                    std::span<std::uint8_t> reply) = 0;
};

}  // namespace ormiva
