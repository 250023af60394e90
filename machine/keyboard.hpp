// The keyboard buffer of either machine, fed from the host terminal through map_key.
#pragma once

#include "machine/bios_state.hpp"

namespace machine {

struct Machine;

// Takes every key event the terminal has ready (without waiting) into the buffer; true when
// the buffer is not empty. Also refreshes the display when it is due.
bool key_waiting(Machine& m);
// Waits for a key (presenting the screen first) and takes it; its shift flags become the
// BIOS shift state.
KeyStroke take_key(Machine& m);

}  // namespace machine
