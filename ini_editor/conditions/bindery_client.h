#pragma once
#include <array>
#include <cstdint>

#include "base/short_text.h"
#include "conditions/ncp_client.h"

namespace ormiva {

/// What the object ID request answered.
struct ObjectIdReply {
  std::uint16_t completionCode = 0;  ///< 0 on success
  std::uint32_t objectId = 0;
};

/// What the object name request answered.
struct ObjectNameReply {
  std::uint16_t completionCode = 0;  ///< 0 on success
  ShortText objectName;              ///< at most 48 characters
  std::uint16_t objectType = 0;
};

/// One segment of a property value.
struct PropertyValueReply {
  std::uint16_t completionCode = 0;                          ///< 0 on success
  std::array<std::uint8_t, kPropertySegmentLength> value{};  ///< the segment's bytes
  std::uint8_t moreSegments = 0;  ///< non-zero when a further segment follows
  std::uint8_t propertyFlags = 0;
};

/// The bindery requests of the membership test. Names are cut (objects to 48, properties to 15
/// characters) and upper-cased before they are sent; reply fields are read even after a failure.
class BinderyClient : public NcpClient {
 public:
  using NcpClient::NcpClient;
  ~BinderyClient() override = default;

  /// Longest property name sent.
  static constexpr std::size_t kMaxPropertyName = 15;

  /// The ID of object `name` of type `type` (subfunction 35h).
  ObjectIdReply getObjectId(const ShortText& name, std::uint16_t type);
  /// The name and type of object `id` (subfunction 36h).
  ObjectNameReply getObjectName(std::uint32_t id);
  /// Segment `segment` (1 for the first) of property `property` of object `name` of type `type`
  /// (subfunction 3Dh).
  PropertyValueReply readPropertyValue(const ShortText& name, std::uint16_t type,
                                       std::uint8_t segment, const ShortText& property);
};

/// `name` cut to `maximum` characters and upper-cased (a to z only), as the bindery takes names.
ShortText binderyName(const ShortText& name, std::size_t maximum);

}  // namespace ormiva
