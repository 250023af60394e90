/*
 * Cuts the system's seconds-and-nanoseconds readings down to whole milliseconds or a local time of
 * day.
 */
#include "host/real_clock.hpp"

#include <time.h>

namespace host {

std::uint64_t monotonic_now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

TimeOfDay RealClock::time_of_day() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // Division truncates, so hundredths stay within 0 to 99: 999999999 ns gives 99, not 100.
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}

std::uint64_t RealClock::monotonic_ms() { return monotonic_now_ms(); }

}  // namespace host
