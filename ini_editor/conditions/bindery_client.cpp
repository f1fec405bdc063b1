/*
 * Builds the three bindery requests and picks their replies apart, using the request buffer and
 * reply getters of NcpClient. Each method follows the same order: prepare, put the fields in the
 * order they are sent, finish, set the reply length, send, read the fields, release the buffers.
 * Fields are addressed by their byte offset in the reply, so the offsets and the reply length must
 * change together.
 */
#include "conditions/bindery_client.h"

#include "base/text_functions.h"

namespace ormiva {

ShortText binderyName(const ShortText& name, std::size_t maximum) {
  return ShortText(upperCase(name.view().substr(0, maximum)));
}

ObjectIdReply BinderyClient::getObjectId(const ShortText& name, std::uint16_t type) {
  const ShortText sent = binderyName(name, kBinderyNameLength);
  prepareRequest();
  putByte(kGetObjectId);
  putWordHighFirst(type);
  putText(sent);
  finishRequest(true);
  setReplyLength(54);
  ObjectIdReply reply;
  reply.completionCode = sendRequest(kNcpServices);
  reply.objectId = getLongHighFirst(0);
  releaseBuffers();
  return reply;
}

ObjectNameReply BinderyClient::getObjectName(std::uint32_t id) {
  prepareRequest();
  putByte(kGetObjectName);
  putLongHighFirst(id);
  finishRequest(true);
  // The name starts at offset 6, after a four-byte ID and a two-byte type, and takes up to 48
  // bytes: 54 in all.
  setReplyLength(54);
  ObjectNameReply reply;
  reply.completionCode = sendRequest(kNcpServices);
  reply.objectType = getWordHighFirst(4);
  reply.objectName = getZeroText(6, kBinderyNameLength);
  releaseBuffers();
  return reply;
}

PropertyValueReply BinderyClient::readPropertyValue(const ShortText& name, std::uint16_t type,
                                                    std::uint8_t segment,
                                                    const ShortText& property) {
  const ShortText object = binderyName(name, kBinderyNameLength);
  const ShortText propertyName = binderyName(property, kMaxPropertyName);
  prepareRequest();
  putByte(kReadPropertyValue);
  // The segment number stands between the two names; moving a put call changes the request's
  // layout.
  putWordHighFirst(type);
  putText(object);
  putByte(segment);
  putText(propertyName);
  finishRequest(true);
  // The two extra bytes are the more-segments byte and the flags, read right behind the value at
  // offsets 128 and 129.
  setReplyLength(kPropertySegmentLength + 2);
  PropertyValueReply reply;
  reply.completionCode = sendRequest(kNcpServices);
  getBytes(0, reply.value);
  reply.moreSegments = getByte(kPropertySegmentLength);
  reply.propertyFlags = getByte(kPropertySegmentLength + 1);
  releaseBuffers();
  return reply;
}

}  // namespace ormiva
