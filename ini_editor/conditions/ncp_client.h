#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/short_text.h"
#include "conditions/ncp_protocol.h"
#include "conditions/requester.h"
#include "conditions/requester_state.h"

namespace ormiva {

/// One NCP request at a time: builds it in a request buffer, sends it through the requester
/// (VLM or shell, as the requester state says) and reads fields from the reply buffer.
/// Creating a client detects VLM and chooses the connection anew.
class NcpClient {
 public:
  /// Size of each request and reply buffer.
  static constexpr std::size_t kBufferSize = 520;
  /// A request or reply buffer.
  using Buffer = std::array<std::uint8_t, kBufferSize>;

  /// Runs the VLM installation check into `state` and chooses `state.currentConnection`.
  NcpClient(Requester& requester, RequesterState& state);
  NcpClient(const NcpClient&) = delete;
  NcpClient& operator=(const NcpClient&) = delete;
  /// Gives back any buffer still held.
  virtual ~NcpClient();

  /// From now on requests go through the shell on its default connection, also under VLM.
  void useShellInterface();

  /// Obtains both buffers if not held, zero-fills them; the write position becomes 2.
  void prepareRequest();
  /// Gives both buffers back.
  void releaseBuffers();

  /// Writes one byte at the write position.
  void putByte(std::uint8_t value);
  /// Writes a 16-bit number, high byte first.
  void putWordHighFirst(std::uint16_t value);
  /// Writes a 32-bit number, high byte first.
  void putLongHighFirst(std::uint32_t value);
  /// Writes a 32-bit number, low byte first.
  void putLongLowFirst(std::uint32_t value);
  /// Writes `text` as stored: its length byte, then its characters.
  void putText(const ShortText& text);
  /// Writes the write position (which counts the length word itself) into request bytes 0-1.
  void finishRequest(bool highFirst);
  /// Sets how many reply bytes the request accepts.
  void setReplyLength(std::uint16_t length) { replyLength_ = length; }
  /// Sends the prepared request as NCP `function` on the current connection; returns the
  /// completion code (8 bits through the shell, 16 through VLM; 0 is success).
  std::uint16_t sendRequest(std::uint8_t function);

  /// The reply byte at `offset`.
  std::uint8_t getByte(std::size_t offset) const;
  /// The 16-bit number at `offset`, high byte first.
  std::uint16_t getWordHighFirst(std::size_t offset) const;
  /// The 32-bit number at `offset`, high byte first.
  std::uint32_t getLongHighFirst(std::size_t offset) const;
  /// The 32-bit number at `offset`, low byte first.
  std::uint32_t getLongLowFirst(std::size_t offset) const;
  /// Copies the reply bytes from `offset` into `bytes`, as many as it holds.
  void getBytes(std::size_t offset, std::span<std::uint8_t> bytes) const;
  /// The reply bytes from `offset` up to the first zero byte, at most `maximum` of them.
  ShortText getZeroText(std::size_t offset, std::size_t maximum) const;

  /// Asks the workstation's connection number (function 13h); 0 when the request fails.
  std::uint32_t connectionNumber();

 protected:
  /// Sends `request` as NCP `function` on the current connection through VLM or the shell,
  /// accepting up to `reply.size()` bytes; returns the completion code.
  std::uint16_t transmit(std::uint8_t function, std::span<std::uint8_t> request,
                         std::span<std::uint8_t> reply);
  /// The requester the client talks to.
  Requester& requester() { return requester_; }

 private:
  Requester& requester_;
  RequesterState& state_;
  std::unique_ptr<Buffer> request_;
  std::unique_ptr<Buffer> reply_;
  std::uint16_t writePosition_ = 0;
  std::uint16_t replyLength_ = 0;
};

}  // namespace ormiva
