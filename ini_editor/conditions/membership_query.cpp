#include "conditions/membership_query.h"

#include "base/console.h"
#include "base/program_exit.h"
#include "base/runtime.h"
#include "conditions/bindery_client.h"
#include "conditions/connection_client.h"

namespace ormiva {

namespace {

constexpr std::uint8_t kLastSegment = 255;

[[noreturn]] void failQuery(Console& console, const Options& options, const char* message) {
  console.noteFailure(message, {});
  if (!options.silent)
    console.printLine(message);
  platform::endProgram(1);
}

// Reads a four-byte ID, high byte first: 00 00 00 07 gives 7. `place` must be below
// kIdsPerSegment.
std::uint32_t idAt(const PropertyValueReply& segment, std::size_t place) {
  const std::uint8_t* bytes = segment.value.data() + place * 4;
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

bool isGroupMember(Requester& requester, RequesterState& state, const ShortText& group,
                   Console& console, const Options& options) {
  if (!state.netwareAvailable) {
    if (!options.silent)
      console.printLine("Netware NETX/VLM not loaded for \"MEMBER OF\"");
    return false;
  }
  const ShortText user(loggedInUserName(requester, state).view().substr(0, kBinderyNameLength));
  BinderyClient bindery(requester, state);
  if (bindery.getObjectId(user, kUserObject).completionCode != 0)
    failQuery(console, options, "The userid that you specified does not exist!");

  // The segment number is one byte: a server that never stops announcing more segments still
  // ends the search after segment 255 instead of wrapping round to segment 0 for ever.
  for (std::uint8_t segment = 1;; ++segment) {
    const PropertyValueReply value =
        bindery.readPropertyValue(user, kUserObject, segment, kGroupsProperty);
    if (value.completionCode != 0)
      failQuery(console, options, "The userid does have the correct property to proceed!");
    for (std::size_t place = 0; place < kIdsPerSegment; ++place) {
      const std::uint32_t id = idAt(value, place);
      // A zero ID ends this segment's list but not the search; moreSegments decides about that.
      if (id == 0)
        break;
      if (bindery.getObjectName(id).objectName == group)
        return true;
    }
    if (value.moreSegments == 0 || segment == kLastSegment)
      return false;
  }
}

}  // namespace ormiva
