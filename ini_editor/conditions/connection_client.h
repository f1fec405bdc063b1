#pragma once
#include <array>
#include <cstdint>

#include "base/short_text.h"
#include "conditions/ncp_client.h"

namespace ormiva {

/// What the connection information request answered.
struct ConnectionInformation {
  std::uint16_t completionCode = 0;  ///< 0 on success
  std::uint32_t objectId = 0;        ///< the object logged in on the connection
  std::uint16_t objectType = 0;
  ShortText objectName;                     ///< at most 48 characters
  std::array<std::uint8_t, 7> loginTime{};  ///< copied as sent
};

/// The connection requests of the membership test.
class ConnectionClient : public NcpClient {
 public:
  using NcpClient::NcpClient;
  ~ConnectionClient() override = default;

  /// Who is logged in on connection `number`: asks the server version first and uses the
  /// request of version 3 servers (subfunction 1Ch) or the older one (16h).
  ConnectionInformation connectionInformation(std::uint32_t number);

 private:
  /// True when the server answers its version request with major version 3 or later.
  bool serverIsVersion3OrLater();
};

/// The name of the user logged in on the shell's default connection, or "NOT-LOGGED-IN".
ShortText loggedInUserName(Requester& requester, RequesterState& state);

}  // namespace ormiva
