// INT 4Ah keyboard services of the INT 49h machine.
#include "machine/bios49.hpp"
#include "machine/keyboard.hpp"
#include "machine/machine.hpp"

namespace machine::bios49 {

std::uint16_t read_key(Machine& m) { return take_key(m).word; }

std::uint8_t shift_flags(Machine& m) { return m.bios.shift_flags; }

}  // namespace machine::bios49
