// The host's clock: local time of day and a monotonic millisecond count.
#pragma once

#include "host/ports.hpp"

namespace host {

class RealClock : public Clock {
 public:
  TimeOfDay time_of_day() override;
  std::uint64_t monotonic_ms() override;
};

// Milliseconds of CLOCK_MONOTONIC, for code that has no Clock at hand.
std::uint64_t monotonic_now_ms();

}  // namespace host
