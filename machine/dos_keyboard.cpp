// The key test (0Bh) of standard input, which is the keyboard here, and idling for a key.
#include "machine/dos.hpp"
#include "machine/keyboard.hpp"
#include "machine/machine.hpp"

namespace machine::dos {

// True when a key is waiting; the key stays in the buffer for the next read.
bool key_available(Machine& m) { return key_waiting(m); }

void release_time_slice(Machine& m, int max_ms) { wait_for_event(m, max_ms); }

}  // namespace machine::dos
