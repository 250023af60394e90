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
// wait across midnight ends after n seconds too. A key already there ends the wait before
// the clock is read (reading it first would change nothing but the time it takes: the first
// reading of the local time loads the time zone).
void wait_seconds(Editor& e, int n) {
  if (key_waiting(e)) return;
  const int start = seconds_of_day(dos::time_of_day(e.machine));
  while (!key_waiting(e)) {
    const int now = seconds_of_day(dos::time_of_day(e.machine));
    if ((now - start + seconds_per_day) % seconds_per_day >= n) return;
    dos::release_time_slice(e.machine, poll_ms);
  }
}

bool key_waiting(Editor& e) { return dos::key_available(e.machine); }

void sound_bell(Editor& e) { dos::console_output(e.machine, 7); }

}  // namespace core
