// The keyboard buffer of either machine, fed from the host terminal through map_key.
#pragma once

#include "host/ports.hpp"
#include "machine/bios_state.hpp"

namespace machine {

struct Machine;

// Puts the key word of one terminal event at the end of the buffer (a scripted event as it
// is; an event this keyboard cannot produce is dropped, a typed character without a code
// page 437 byte with the bell).
void buffer_key_event(Machine& m, const host::KeyEvent& event);
// Takes the key events the terminal has ready (without waiting) into the buffer, up to a few
// thousand keys held; true when the buffer is not empty. Also refreshes the display when it is due.
bool key_waiting(Machine& m);
// Waits for a key (presenting the screen first) and takes it; its shift flags become the
// BIOS shift state.
KeyStroke take_key(Machine& m);

}  // namespace machine
