/*
 * Builds NCP requests byte by byte in one buffer, sends them through VLM or the shell, and decodes
 * fields from a second buffer. A request goes through prepareRequest, the put methods,
 * finishRequest, setReplyLength, sendRequest, the get methods and releaseBuffers; setReplyLength
 * must follow prepareRequest, which resets the length to 2. The route and the connection live in
 * the caller's RequesterState, so they outlast the client, and creating another client on the same
 * state chooses them again.
 */
#include "conditions/ncp_client.h"

#include <algorithm>

namespace ormiva {

namespace {

// Answered for a request sent without prepared buffers; never reached by the queries.
constexpr std::uint16_t kNotPrepared = 0xFFFF;

}  // namespace

NcpClient::NcpClient(Requester& requester, RequesterState& state)
    : requester_(requester), state_(state) {
  const VlmCheck vlm = requester_.detectVlm();
  state_.vlmPresent = vlm.present;
  state_.vlmEntry = vlm.present ? vlm.entry : FarAddress{};
  // A VLM handle and a shell connection ID share this field, so it has to change together with
  // vlmPresent, which tells transmit which of the two it holds.
  state_.currentConnection = state_.vlmPresent ? requester_.vlmConnection(state_.vlmEntry)
                                               : requester_.shellDefaultConnection();
}

NcpClient::~NcpClient() {
  releaseBuffers();
}

void NcpClient::useShellInterface() {
  state_.vlmPresent = false;
  state_.currentConnection = requester_.shellDefaultConnection();
}

void NcpClient::prepareRequest() {
  if (!request_)
    request_ = std::make_unique<Buffer>();
  if (!reply_)
    reply_ = std::make_unique<Buffer>();
  request_->fill(0);
  reply_->fill(0);
  // Bytes 0 and 1 stay reserved for the length word that finishRequest fills in last.
  writePosition_ = 2;
  replyLength_ = 2;
}

void NcpClient::releaseBuffers() {
  request_.reset();
  reply_.reset();
}

// The callers keep every request far below the buffer size; a byte that would still fall outside
// the buffer is dropped rather than written past it.
void NcpClient::putByte(std::uint8_t value) {
  if (request_ && writePosition_ < kBufferSize)
    (*request_)[writePosition_] = value;
  // The position advances even for a dropped byte; sendRequest caps the length it sends at
  // kBufferSize.
  ++writePosition_;
}

void NcpClient::putWordHighFirst(std::uint16_t value) {
  putByte(static_cast<std::uint8_t>(value >> 8));
  putByte(static_cast<std::uint8_t>(value));
}

void NcpClient::putLongHighFirst(std::uint32_t value) {
  putWordHighFirst(static_cast<std::uint16_t>(value >> 16));
  putWordHighFirst(static_cast<std::uint16_t>(value));
}

void NcpClient::putLongLowFirst(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    putByte(static_cast<std::uint8_t>(value >> shift));
}

void NcpClient::putText(const ShortText& text) {
  putByte(static_cast<std::uint8_t>(text.size()));
  for (char c : text.view())
    putByte(static_cast<std::uint8_t>(c));
}

// Call it after the last put: the position is the total length, so 16 becomes 00 10 high byte
// first or 10 00 low byte first.
void NcpClient::finishRequest(bool highFirst) {
  if (!request_)
    return;
  const auto high = static_cast<std::uint8_t>(writePosition_ >> 8);
  const auto low = static_cast<std::uint8_t>(writePosition_);
  (*request_)[0] = highFirst ? high : low;
  (*request_)[1] = highFirst ? low : high;
}

std::uint16_t NcpClient::sendRequest(std::uint8_t function) {
  if (!request_ || !reply_)
    return kNotPrepared;
  const std::size_t requestLength = std::min<std::size_t>(writePosition_, kBufferSize);
  const std::size_t replyLength = std::min<std::size_t>(replyLength_, kBufferSize);
  return transmit(function, std::span(request_->data(), requestLength),
                  std::span(reply_->data(), replyLength));
}

std::uint16_t NcpClient::transmit(std::uint8_t function, std::span<std::uint8_t> request,
                                  std::span<std::uint8_t> reply) {
  if (state_.vlmPresent) {
    // The casts lose nothing for sendRequest, which caps both spans at 520 bytes.
    const VlmFragment requestFragment{request.data(), static_cast<std::uint16_t>(request.size())};
    const VlmFragment replyFragment{reply.data(), static_cast<std::uint16_t>(reply.size())};
    return requester_.vlmRequest(state_.vlmEntry, function, state_.currentConnection,
                                 std::span(&requestFragment, 1), std::span(&replyFragment, 1));
  }
  // The shell sends on its preferred connection: point it at ours for this one request, then
  // back at the connection that was the default.
  const std::uint16_t previous = requester_.shellDefaultConnection();
  // With our connection 2 and default 5, the shell is told to prefer 2, sends, and is told to
  // prefer 5 again; when both are 2, neither call is made.
  const bool switched = previous != state_.currentConnection;
  if (switched)
    requester_.shellSetPreferredConnection(state_.currentConnection);
  const std::uint8_t code = requester_.shellRequest(function, request, reply);
  if (switched)
    requester_.shellSetPreferredConnection(previous);
  return code;
}

std::uint8_t NcpClient::getByte(std::size_t offset) const {
  // The other readers come through here, so a number read past the buffer or after releaseBuffers
  // is 0 and a text is empty.
  return reply_ && offset < kBufferSize ? (*reply_)[offset] : 0;
}

std::uint16_t NcpClient::getWordHighFirst(std::size_t offset) const {
  return static_cast<std::uint16_t>(getByte(offset) << 8 | getByte(offset + 1));
}

std::uint32_t NcpClient::getLongHighFirst(std::size_t offset) const {
  return std::uint32_t{getWordHighFirst(offset)} << 16 | getWordHighFirst(offset + 2);
}

std::uint32_t NcpClient::getLongLowFirst(std::size_t offset) const {
  std::uint32_t value = 0;
  // Starts at the highest offset so that the first byte ends up lowest: 12 34 56 78 gives
  // 0x78563412.
  for (int index = 3; index >= 0; --index)
    value = value << 8 | getByte(offset + static_cast<std::size_t>(index));
  return value;
}

void NcpClient::getBytes(std::size_t offset, std::span<std::uint8_t> bytes) const {
  for (std::size_t index = 0; index < bytes.size(); ++index)
    bytes[index] = getByte(offset + index);
}

ShortText NcpClient::getZeroText(std::size_t offset, std::size_t maximum) const {
  std::string text;
  for (std::size_t index = 0; index < maximum && offset + index < kBufferSize; ++index) {
    const std::uint8_t byte = getByte(offset + index);
    if (byte == 0)
      break;
    text.push_back(static_cast<char>(byte));
  }
  return ShortText(text);
}

// Reuses the client's own buffers, so a request being built or a reply not yet read is lost. The
// completion code is not looked at: a failed request that leaves the zero-filled reply untouched
// gives 0.
std::uint32_t NcpClient::connectionNumber() {
  prepareRequest();
  // Function 13h takes no request data, not even the length word.
  writePosition_ = 0;
  setReplyLength(3);
  sendRequest(kNcpConnectionNumber);
  // Bytes 2 to 5 low first: with a 3-byte reply in a zero-filled buffer, the third reply byte.
  const std::uint32_t number = getLongLowFirst(2);
  releaseBuffers();
  return number;
}

}  // namespace ormiva
