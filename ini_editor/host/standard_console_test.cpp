// The console's pause reads through the real standard input descriptor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "host/host_platform.h"

namespace ormiva {
namespace {

/// Standard input replaced by the read end of a pipe that holds `input`, for one test.
class PipedStandardInput {
 public:
  explicit PipedStandardInput(const std::string& input) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    EXPECT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(ends[1]);
    saved_ = ::dup(0);
    ::dup2(ends[0], 0);
    ::close(ends[0]);
  }
  ~PipedStandardInput() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }
  /// What is still unread.
  std::string rest() {
    std::string text;
    char c;
    while (::read(0, &c, 1) == 1)
      text += c;
    return text;
  }

 private:
  int saved_ = -1;
};

TEST(StandardConsole, ReadLineTakesOneLineAndLeavesTheRestToTheCaller) {
  PipedStandardInput input("first\nsecond\nthird\n");
  StandardConsole console;
  EXPECT_FALSE(console.inputIsTerminal());
  console.readLine();
  EXPECT_EQ(input.rest(), "second\nthird\n");
}

}  // namespace
}  // namespace ormiva
