#include "conditions/connection_client.h"

#include <memory>

namespace ormiva {

bool ConnectionClient::serverIsVersion3OrLater() {
  // A buffer pair of its own, so the request already prepared by the caller stays untouched.
  auto request = std::make_unique<Buffer>();
  auto reply = std::make_unique<Buffer>();
  request->fill(0);
  reply->fill(0);
  (*request)[1] = 3;  // the length word, high first
  (*request)[2] = kServerInformation;
  const std::uint16_t code = transmit(kNcpServices, std::span(request->data(), 3),
                                      std::span(reply->data(), kServerInformationLength));
  // The major version follows the server's name.
  return code == 0 && (*reply)[kBinderyNameLength] >= 3;
}

ConnectionInformation ConnectionClient::connectionInformation(std::uint32_t number) {
  prepareRequest();
  if (serverIsVersion3OrLater()) {
    putByte(kConnectionInformation);
    putLongLowFirst(number);
    finishRequest(false);
  } else {
    putByte(kOldConnectionInformation);
    putByte(static_cast<std::uint8_t>(number));
    finishRequest(true);
  }
  setReplyLength(62);
  ConnectionInformation information;
  information.completionCode = sendRequest(kNcpServices);
  information.objectId = getLongHighFirst(0);
  information.objectType = getWordHighFirst(4);
  information.objectName = getZeroText(6, kBinderyNameLength);
  getBytes(54, information.loginTime);
  releaseBuffers();
  return information;
}

ShortText loggedInUserName(Requester& requester, RequesterState& state) {
  ConnectionClient client(requester, state);
  // The name is always asked of the shell's default connection, also when VLM is loaded.
  client.useShellInterface();
  const std::uint32_t number = client.connectionNumber() & 0xFFFF;
  const ConnectionInformation information = client.connectionInformation(number);
  return information.completionCode == 0 ? information.objectName : ShortText("NOT-LOGGED-IN");
}

}  // namespace ormiva
