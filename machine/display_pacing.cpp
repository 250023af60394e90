/*
 * Decides when a frame goes to the terminal by testing the clock against the two times in
 * `m.pacing`, which the mark functions and each presentation set. Without a terminal nothing is
 * presented; without a clock every refresh presents.
 */
#include "machine/display_pacing.hpp"

#include <algorithm>

#include "machine/display.hpp"
#include "machine/machine.hpp"

namespace machine {
namespace {

using Rule = bool (*)(const DisplayPacing&, std::uint64_t);

// Without a clock nothing is paced.
bool due(const Machine& m, Rule rule) {
  return m.ports.clock == nullptr || rule(m.pacing, m.ports.clock->monotonic_ms());
}

void present(Machine& m) {
  // Stamped before the frame is built, so building and sending it count towards the next interval.
  if (m.ports.clock != nullptr) m.pacing.shown_ms = m.ports.clock->monotonic_ms();
  host::Frame frame;
  build_frame(m, frame);
  m.ports.terminal->present(frame);
}

void refresh_if(Machine& m, bool force, Rule rule) {
  if (m.ports.terminal == nullptr) return;
  if (force || due(m, rule)) present(m);
}

}  // namespace

bool due_during_work(const DisplayPacing& p, std::uint64_t now_ms) {
  // Shown at 100 and key at 120: due from 150. The difference is unsigned, so `now_ms` must not
  // lie before either time.
  return now_ms - std::max(p.shown_ms, p.key_ms) >= pace_ms;
}

bool due_between_keys(const DisplayPacing& p, std::uint64_t now_ms) {
  return now_ms - p.shown_ms >= pace_ms;
}

void refresh_display(Machine& m, bool force) { refresh_if(m, force, due_during_work); }

void refresh_between_keys(Machine& m) { refresh_if(m, false, due_between_keys); }

void mark_started(Machine& m) {
  if (m.ports.clock != nullptr) m.pacing.shown_ms = m.pacing.key_ms = m.ports.clock->monotonic_ms();
}

void mark_key_taken(Machine& m) {
  if (m.ports.clock != nullptr) m.pacing.key_ms = m.ports.clock->monotonic_ms();
}

// Otherwise a long wait would itself make the next frame between keys due at once.
void mark_wait_ended(Machine& m) {
  if (m.ports.clock != nullptr) m.pacing.shown_ms = m.ports.clock->monotonic_ms();
}

}  // namespace machine
