#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ormiva {

// The NCP numbers and field sizes that the membership query sends and the stand-in server
// answers: one list, so both sides always speak the same protocol.

/// The NCP function numbers the membership test sends.
enum NcpFunction : std::uint8_t {
  kNcpConnectionNumber = 0x13,  ///< the workstation's connection number; no request data
  kNcpServices = 0x17,          ///< connection and bindery services, chosen by a subfunction byte
};

/// Subfunctions of NCP function 17h.
enum NcpSubfunction : std::uint8_t {
  kServerInformation = 0x11,
  kOldConnectionInformation = 0x16,
  kConnectionInformation = 0x1C,
  kGetObjectId = 0x35,
  kGetObjectName = 0x36,
  kReadPropertyValue = 0x3D,
};

/// Bindery object types.
enum BinderyObjectType : std::uint16_t {
  kUserObject = 1,
  kGroupObject = 2,
};

/// Width of a name field in a reply (object, user or server name), and the longest object name
/// a request sends.
constexpr std::size_t kBinderyNameLength = 48;
/// The property that lists the IDs of a user's groups.
constexpr std::string_view kGroupsProperty = "GROUPS_I'M_IN";
/// Bytes of the server information reply: the server's name, its version and reserved bytes.
constexpr std::size_t kServerInformationLength = 128;
/// Bytes of one segment of a property value.
constexpr std::size_t kPropertySegmentLength = 128;
/// Object IDs (4 bytes each) in one segment of a set property such as kGroupsProperty.
constexpr std::size_t kIdsPerSegment = kPropertySegmentLength / 4;

}  // namespace ormiva
