/*
 * Answers workstation requests from a table of users and groups that the constructor builds and
 * nothing changes later, so equal requests get equal replies. A request enters at answer(), which
 * handles the connection number itself and passes service requests to services(); that checks the
 * length word and picks a handler by subfunction. Sizes are checked before fields are read,
 * objects are looked up with find(), and a full reply layout is built, which answer() copies out
 * on success.
 */
#include "host/netware_server.h"

#include <algorithm>
#include <string_view>

#include "conditions/ncp_protocol.h"

namespace ormiva {

namespace {

constexpr std::string_view kServerName = "STAND-IN";
// Property flags of GROUPS_I'M_IN: a set of object IDs.
constexpr std::uint8_t kSetProperty = 0x02;
// A fixed login time (year - 1900, month, day, hour, minute, second, weekday): replies repeat.
constexpr std::uint8_t kLoginTime[7] = {94, 11, 22, 8, 0, 0, 2};

std::uint16_t wordHighFirst(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

// Bytes 02 00 00 01 give 0x02000001. The caller must have checked that four bytes stand at the
// offset.
std::uint32_t longHighFirst(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return std::uint32_t{wordHighFirst(bytes, offset)} << 16 | wordHighFirst(bytes, offset + 2);
}

std::string_view textAt(std::span<const std::uint8_t> bytes, std::size_t offset,
                        std::size_t length) {
  return {reinterpret_cast<const char*>(bytes.data() + offset), length};
}

void appendWord(std::vector<std::uint8_t>& reply, std::uint16_t value) {
  reply.push_back(static_cast<std::uint8_t>(value >> 8));
  reply.push_back(static_cast<std::uint8_t>(value));
}

void appendLong(std::vector<std::uint8_t>& reply, std::uint32_t value) {
  appendWord(reply, static_cast<std::uint16_t>(value >> 16));
  appendWord(reply, static_cast<std::uint16_t>(value));
}

// A zero-padded name field of `width` bytes.
void appendName(std::vector<std::uint8_t>& reply, std::string_view name, std::size_t width) {
  // The field begins where the reply ends now: JOE in a 48-byte field takes 3 letters and 45
  // zeros. A name of the full width or more has no zero after it.
  const std::size_t start = reply.size();
  reply.insert(reply.end(), name.begin(), name.begin() + std::min(name.size(), width));
  reply.resize(start + width, 0);
}

// An object's ID, type and name field, as the bindery and connection replies begin.
void appendObject(std::vector<std::uint8_t>& reply, std::uint32_t id, std::uint16_t type,
                  std::string_view name) {
  appendLong(reply, id);
  appendWord(reply, type);
  appendName(reply, name, kBinderyNameLength);
}

}  // namespace

// Groups are stored before users because a user's entry keeps group IDs, which find() takes from
// objects_. With JOE=A,B and ANN=B,C the groups get 0x02000001 to 0x02000003 in order of first
// mention, and ANN keeps 0x02000002 and 0x02000003.
NetwareServer::NetwareServer(const NetwareDescription& description)
    : connection_(description.connection),
      version_(description.serverVersion),
      loggedInUser_(description.loggedInUser) {
  std::vector<std::string> groupNames;
  for (const BinderyUser& user : description.users) {
    for (const std::string& group : user.groups) {
      if (std::ranges::find(groupNames, group) == groupNames.end())
        groupNames.push_back(group);
    }
  }
  // IDs tell the type in their high byte, so no user and group ever share one.
  for (std::size_t index = 0; index < groupNames.size(); ++index)
    objects_.push_back(
        {0x02000001u + static_cast<std::uint32_t>(index), kGroupObject, groupNames[index], {}});
  for (std::size_t index = 0; index < description.users.size(); ++index) {
    Object user{0x01000001u + static_cast<std::uint32_t>(index),
                kUserObject,
                description.users[index].name,
                {}};
    // find() cannot give null here, since each user's groups were collected above. The ID is
    // copied, so it stays right when objects_ grows and its elements move.
    for (const std::string& group : description.users[index].groups)
      user.groups.push_back(find(group, kGroupObject)->id);
    objects_.push_back(std::move(user));
  }
}

std::uint8_t NetwareServer::answer(std::uint8_t function, std::span<const std::uint8_t> request,
                                   std::span<std::uint8_t> reply) const {
  // Handlers build the full layout here, whatever the caller accepts. A 54-byte object reply asked
  // for with an 8-byte buffer is cut to 8 bytes and still counts as success.
  Reply layout;
  std::uint8_t code = kServerFailure;
  if (function == kNcpConnectionNumber) {
    // No request data; the number stands low byte first from reply byte 2.
    if (request.empty() && connection_ != 0) {
      layout = {0, 0, connection_, 0, 0, 0};
      code = kServerSuccess;
    }
  } else if (function == kNcpServices) {
    code = services(request, layout);
  }
  // A failed request carries no reply data.
  if (code == kServerSuccess)
    std::copy_n(layout.begin(), std::min(layout.size(), reply.size()), reply.begin());
  return code;
}

std::uint8_t NetwareServer::services(std::span<const std::uint8_t> request, Reply& reply) const {
  if (request.size() < 3)
    return kServerFailure;
  // The subfunction is read first because it decides the byte order of the length word. A 7-byte
  // version 3 connection request must start 7, 0; sent as 0, 7 it reads as 1792 and is refused.
  const std::uint8_t subfunction = request[2];
  // The length word counts itself; the version 3 connection request sends it low byte first.
  const std::uint16_t length = subfunction == kConnectionInformation
                                   ? static_cast<std::uint16_t>(request[0] | request[1] << 8)
                                   : wordHighFirst(request, 0);
  if (length != request.size())
    return kServerFailure;
  switch (subfunction) {
    case kServerInformation:
      return serverInformation(request, reply);
    case kOldConnectionInformation:
      return request.size() == 4 ? connectionInformation(request[3], reply) : kServerFailure;
    case kConnectionInformation:
      if (request.size() != 7)
        return kServerFailure;
      // Four bytes, low byte first, make the number: 7, 0, 1, 0 give 65543, which is not mistaken
      // for connection 7. The top byte is widened separately, since shifting it by 24 as an int
      // could reach the sign bit.
      return connectionInformation(
          static_cast<std::uint32_t>(request[3] | request[4] << 8 | request[5] << 16) |
              std::uint32_t{request[6]} << 24,
          reply);
    case kGetObjectId:
      return objectId(request, reply);
    case kGetObjectName:
      return objectName(request, reply);
    case kReadPropertyValue:
      return propertyValue(request, reply);
    default:
      return kServerFailure;
  }
}

std::uint8_t NetwareServer::serverInformation(std::span<const std::uint8_t> request,
                                              Reply& reply) const {
  if (request.size() != 3)
    return kServerFailure;
  appendName(reply, kServerName, kBinderyNameLength);
  reply.push_back(version_);
  reply.resize(kServerInformationLength, 0);  // minor version and the rest: 0
  return kServerSuccess;
}

std::uint8_t NetwareServer::connectionInformation(std::uint32_t number, Reply& reply) const {
  if (connection_ == 0 || number != connection_ || loggedInUser_.empty())
    return kServerFailure;
  // A logged-in user without a bindery entry is still reported by name, with ID 0.
  const Object* user = find(loggedInUser_, kUserObject);
  appendObject(reply, user ? user->id : 0, kUserObject, loggedInUser_);
  reply.insert(reply.end(), std::begin(kLoginTime), std::end(kLoginTime));
  reply.push_back(0);
  return kServerSuccess;
}

std::uint8_t NetwareServer::objectId(std::span<const std::uint8_t> request, Reply& reply) const {
  // Byte 5 is the name length, read after the first test shows that it exists. For JOE the request
  // must be 6 + 3 = 9 bytes.
  if (request.size() < 6 || request.size() != 6u + request[5])
    return kServerFailure;
  const Object* object = find(textAt(request, 6, request[5]), wordHighFirst(request, 3));
  if (!object)
    return kServerNoSuchObject;
  appendObject(reply, object->id, object->type, object->name);
  return kServerSuccess;
}

std::uint8_t NetwareServer::objectName(std::span<const std::uint8_t> request, Reply& reply) const {
  if (request.size() != 7)
    return kServerFailure;
  const Object* object = find(longHighFirst(request, 3));
  if (!object)
    return kServerNoSuchObject;
  appendObject(reply, object->id, object->type, object->name);
  return kServerSuccess;
}

std::uint8_t NetwareServer::propertyValue(std::span<const std::uint8_t> request,
                                          Reply& reply) const {
  if (request.size() < 8)
    return kServerFailure;
  // Segment number, property length and property name move with the object name: for JOE they
  // start at bytes 9, 10 and 11. The size is therefore tested again before they are read, and then
  // the exact total, 8 + 3 + 13 = 24 for GROUPS_I'M_IN.
  const std::size_t nameLength = request[5];
  if (request.size() < 8 + nameLength)
    return kServerFailure;
  const std::uint8_t segment = request[6 + nameLength];
  const std::size_t propertyLength = request[7 + nameLength];
  if (request.size() != 8 + nameLength + propertyLength)
    return kServerFailure;
  const Object* object = find(textAt(request, 6, nameLength), wordHighFirst(request, 3));
  if (!object)
    return kServerNoSuchObject;
  if (object->type != kUserObject ||
      textAt(request, 8 + nameLength, propertyLength) != kGroupsProperty)
    return kServerNoSuchProperty;
  // A user in no group still has the property: one segment of zeros.
  const std::size_t segments =
      std::max<std::size_t>(1, (object->groups.size() + kIdsPerSegment - 1) / kIdsPerSegment);
  // Segments count from 1. Zero has to be turned away here, since the unsigned subtraction below
  // would wrap.
  if (segment == 0 || segment > segments)
    return kServerNoSuchSegment;
  // With 33 groups and 32 IDs to a segment, segment 2 covers index 32 alone, and the resize below
  // fills its other places with zeros.
  const std::size_t first = (segment - 1u) * kIdsPerSegment;
  const std::size_t last = std::min(object->groups.size(), first + kIdsPerSegment);
  for (std::size_t index = first; index < last; ++index)
    appendLong(reply, object->groups[index]);
  reply.resize(kPropertySegmentLength, 0);
  reply.push_back(segment < segments ? 0xFF : 0);
  reply.push_back(kSetProperty);
  return kServerSuccess;
}

// The match is exact, including case, and the type is part of it, so a user and a group may share
// a name. The pointer leads into objects_ and holds until that vector grows.
const NetwareServer::Object* NetwareServer::find(std::string_view name, std::uint16_t type) const {
  const auto found = std::ranges::find_if(
      objects_, [&](const Object& object) { return object.type == type && object.name == name; });
  return found == objects_.end() ? nullptr : &*found;
}

const NetwareServer::Object* NetwareServer::find(std::uint32_t id) const {
  const auto found = std::ranges::find(objects_, id, &Object::id);
  return found == objects_.end() ? nullptr : &*found;
}

}  // namespace ormiva
