#include "platform/write_fully.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(WriteFully, RetriesShortWritesAndInterruptionsButNotAWriteOfNothing) {
  // Each call takes at most as many bytes as its script says; -2 stands for EINTR, -1 for EIO.
  struct Case {
    std::vector<long> script;
    bool written;
    const char* result;
  };
  for (const Case& c : {Case{{3, 10}, true, "abcdefgh"}, Case{{-2, 2, -2, 8}, true, "abcdefgh"},
                        Case{{4, -1}, false, "abcd"}, Case{{4, 0, 4}, false, "abcd"}}) {
    std::string out;
    std::size_t call = 0;
    auto writeSome = [&](const char* data, std::size_t size) -> long {
      const long allowed = call < c.script.size() ? c.script[call++] : 0;
      if (allowed < 0) {
        errno = allowed == -2 ? EINTR : EIO;
        return -1;
      }
      const std::size_t count = std::min(size, static_cast<std::size_t>(allowed));
      out.append(data, count);
      return static_cast<long>(count);
    };
    errno = 0;
    EXPECT_EQ(writeFully(writeSome, "abcdefgh", 8), c.written) << c.result;
    EXPECT_EQ(out, c.result);
    if (!c.written) {
      EXPECT_EQ(errno, EIO) << c.result;
    }
  }
}

}  // namespace
}  // namespace platform
