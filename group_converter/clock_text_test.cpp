#include "clock_text.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

std::tm timeOf(int year, int month, int day, int weekday, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_wday = weekday;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

TEST(AsctimeText, WritesTheCForm) {
  EXPECT_EQ(asctimeText(timeOf(1994, 11, 22, 2, 10, 5, 9)), "Tue Nov 22 10:05:09 1994");
  // The day of month is padded with a blank, hours with a zero.
  EXPECT_EQ(asctimeText(timeOf(2026, 1, 4, 0, 7, 0, 0)), "Sun Jan  4 07:00:00 2026");
  EXPECT_EQ(asctimeText(timeOf(2000, 12, 31, 6, 23, 59, 60)), "Sat Dec 31 23:59:60 2000");
}

}  // namespace
}  // namespace tavlin
