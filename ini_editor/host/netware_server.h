#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/netware_description.h"

namespace ormiva {

/// Completion codes the stand-in server answers with (8 bits, as a server sends them).
constexpr std::uint8_t kServerSuccess = 0x00;
constexpr std::uint8_t kServerNoSuchSegment = 0xEC;   ///< the property has no such segment
constexpr std::uint8_t kServerNoSuchProperty = 0xFB;  ///< the object has no such property
constexpr std::uint8_t kServerNoSuchObject = 0xFC;    ///< no object of that name, type or ID
constexpr std::uint8_t kServerFailure = 0xFF;  ///< a malformed request, or nobody on the connection

/// The stand-in file server with its bindery: decodes NCP requests from their bytes and writes the
/// reply layouts, never more than the reply accepts. Users and groups are bindery objects of
/// types 1 and 2 with IDs of its own choosing.
class NetwareServer {
 public:
  /// A server whose bindery and logged-in connection are those of `description`.
  explicit NetwareServer(const NetwareDescription& description);

  /// Answers NCP `function` with `request` (the bytes the workstation sent) arriving on this
  /// workstation's connection; writes the reply into `reply`; returns the completion code.
  std::uint8_t answer(std::uint8_t function, std::span<const std::uint8_t> request,
                      std::span<std::uint8_t> reply) const;

 private:
  struct Object {
    std::uint32_t id;
    std::uint16_t type;
    std::string name;
    std::vector<std::uint32_t> groups;  // a user's GROUPS_I'M_IN, in order
  };
  using Reply = std::vector<std::uint8_t>;

  /// Answers a function 17h request by its subfunction; gives the completion code.
  std::uint8_t services(std::span<const std::uint8_t> request, Reply& reply) const;
  /// The server information reply (name and version); gives the completion code.
  std::uint8_t serverInformation(std::span<const std::uint8_t> request, Reply& reply) const;
  /// Who is logged in on connection `number`; gives the completion code.
  std::uint8_t connectionInformation(std::uint32_t number, Reply& reply) const;
  /// The ID of the object named in `request`; gives the completion code.
  std::uint8_t objectId(std::span<const std::uint8_t> request, Reply& reply) const;
  /// The name of the object whose ID is in `request`; gives the completion code.
  std::uint8_t objectName(std::span<const std::uint8_t> request, Reply& reply) const;
  /// One segment of the property named in `request`; gives the completion code.
  std::uint8_t propertyValue(std::span<const std::uint8_t> request, Reply& reply) const;
  /// The object of that name and type; null when there is none.
  const Object* find(std::string_view name, std::uint16_t type) const;
  /// The object with that ID; null when there is none.
  const Object* find(std::uint32_t id) const;

  std::uint8_t connection_;
  std::uint8_t version_;
  std::string loggedInUser_;
  std::vector<Object> objects_;
};

}  // namespace ormiva
