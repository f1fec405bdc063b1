#include "platform/file_system.h"

#include <cstring>

namespace platform {

std::string reasonText(int error) {
  return std::strerror(error);
}

}  // namespace platform
