// When the picture in video memory goes out to the terminal: the program's one pacing policy.
// The terminal sends each frame it is handed at once; the machine decides when to hand one.
//
// - Before the program waits for a key (none is there), the frame goes out: the redraw of
//   the key before goes out once, complete.
// - The start of the program counts as a frame shown (the terminal's screen is fresh) and as
//   a key taken, so start-up is paced like a key's work: with a key typed ahead, the banner
//   is not drawn on the terminal only to be replaced at once.
// - While a key's work changes the screen, a frame goes out pace_ms after the later of the
//   last frame and the moment the key was taken: short work is shown only when it is done,
//   long work at most every pace_ms.
// - Between keys of type-ahead (the next key is already there), a frame goes out pace_ms
//   after the last one (or the key that ended a wait), so a long paste shows its progress in
//   complete frames.
#pragma once

#include <cstdint>

namespace machine {

struct Machine;

constexpr std::uint64_t pace_ms = 30;

struct DisplayPacing {
  std::uint64_t shown_ms = 0;  // the last frame presented, or the key that ended a wait
  std::uint64_t key_ms = 0;    // the key whose work is under way was taken
};

bool due_during_work(const DisplayPacing& p, std::uint64_t now_ms);
bool due_between_keys(const DisplayPacing& p, std::uint64_t now_ms);

// Presents the screen when the rule for the next key already there says it is due.
void refresh_between_keys(Machine& m);
// The program starts: pacing counts from now.
void mark_started(Machine& m);
// A key was taken from the keyboard buffer: its work begins.
void mark_key_taken(Machine& m);
// A wait for a key ended with one.
void mark_wait_ended(Machine& m);

}  // namespace machine
