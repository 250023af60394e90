// The key test (0Bh) of standard input, which is the keyboard here.
#include "machine/dos.hpp"
#include "machine/keyboard.hpp"

namespace machine::dos {

// True when a key is waiting; the key stays in the buffer for the next read.
bool key_available(Machine& m) { return key_waiting(m); }

}  // namespace machine::dos
