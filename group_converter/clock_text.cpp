/*
 * Formats a broken-down time with fixed English names, independent of the locale.
 */
#include "clock_text.h"

#include <array>
#include <cstdio>
#include <span>
#include <string_view>

namespace tavlin {

namespace {

constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view nameOf(std::span<const std::string_view> names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[index] : "???";
}

}  // namespace

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string asctimeText(const std::tm& time) {
  const std::string_view day = nameOf(kDays, time.tm_wday);
  const std::string_view month = nameOf(kMonths, time.tm_mon);
  std::array<char, 64> text{};
  // The names are views of whole literals, so data() is zero-terminated as %s needs. Day 4 prints
  // as "  4"; the year is widened before 1900 is added, so it cannot overflow.
  std::snprintf(text.data(), text.size(), "%.3s %.3s%3d %.2d:%.2d:%.2d %lld", day.data(),
                month.data(), time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec,
                static_cast<long long>(time.tm_year) + 1900);
  return text.data();
}

}  // namespace tavlin
