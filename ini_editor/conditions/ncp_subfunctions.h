#pragma once
#include <cstdint>

namespace ormiva {

/// Subfunctions of NCP function 17h that the membership query sends and the stand-in server
/// answers: one list, so both sides always speak the same numbers.
enum NcpSubfunction : std::uint8_t {
  kServerInformation = 0x11,
  kOldConnectionInformation = 0x16,
  kConnectionInformation = 0x1C,
  kGetObjectId = 0x35,
  kGetObjectName = 0x36,
  kReadPropertyValue = 0x3D,
};

}  // namespace ormiva
