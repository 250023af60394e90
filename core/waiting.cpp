// Waiting for a key or for time to pass, and the bell: the editor's uses of the DOS clock and
// console.
#include "core/key_input.hpp"
#include "machine/dos.hpp"

namespace core {
namespace {

namespace dos = machine::dos;

constexpr int poll_ms = 50;
constexpr int seconds_per_day = 86400;

int seconds_of_day(const machine::DosTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

}  // namespace

// The time of day has a resolution of one second; the difference is taken modulo a day so a
// wait across midnight ends after n seconds too. The wait starts at the first reading of the
// clock, after the first look for a key: a key already there ends it before the clock is
// read at all (the first reading of the local time loads the time zone).
void wait_seconds(Editor& e, int n) {
  int start = -1;
  while (!key_waiting(e)) {
    const int now = seconds_of_day(dos::time_of_day(e.machine));
    if (start < 0) start = now;
    if ((now - start + seconds_per_day) % seconds_per_day >= n) return;
    dos::release_time_slice(e.machine, poll_ms);
  }
}

bool key_waiting(Editor& e) { return dos::key_available(e.machine); }

void sound_bell(Editor& e) { dos::console_output(e.machine, 7); }

}  // namespace core
