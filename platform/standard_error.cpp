#include <cstdio>
#include <string_view>

#include "platform/host_files.h"

namespace platform {

void writeStandardError(std::string_view text) {
  // Through the C runtime, whose standard error turns "\n" into the host's line end.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
