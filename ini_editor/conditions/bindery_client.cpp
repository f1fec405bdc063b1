#include "conditions/bindery_client.h"

#include <algorithm>

#include "base/text_functions.h"
#include "conditions/ncp_subfunctions.h"

namespace ormiva {

ShortText binderyName(const ShortText& name, std::size_t maximum) {
  return ShortText(upperCase(name.view().substr(0, maximum)));
}

ObjectIdReply BinderyClient::getObjectId(const ShortText& name, std::uint16_t type) {
  const ShortText sent = binderyName(name, kMaxObjectName);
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
  setReplyLength(54);
  ObjectNameReply reply;
  reply.completionCode = sendRequest(kNcpServices);
  reply.objectType = getWordHighFirst(4);
  reply.objectName = getZeroText(6, kMaxObjectName);
  releaseBuffers();
  return reply;
}

PropertyValueReply BinderyClient::readPropertyValue(const ShortText& name, std::uint16_t type,
                                                    std::uint8_t segment,
                                                    const ShortText& property) {
  const ShortText object = binderyName(name, kMaxObjectName);
  const ShortText propertyName = binderyName(property, kMaxPropertyName);
  prepareRequest();
  putByte(kReadPropertyValue);
  putWordHighFirst(type);
  putText(object);
  putByte(segment);
  putText(propertyName);
  finishRequest(true);
  setReplyLength(130);
  PropertyValueReply reply;
  reply.completionCode = sendRequest(kNcpServices);
  const std::vector<std::uint8_t> value = getBytes(0, reply.value.size());
  std::copy(value.begin(), value.end(), reply.value.begin());
  reply.moreSegments = getByte(128);
  reply.propertyFlags = getByte(129);
  releaseBuffers();
  return reply;
}

}  // namespace ormiva
