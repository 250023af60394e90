// INT 16h keyboard services of the PC BIOS.
#include "machine/keyboard.hpp"
#include "machine/machine.hpp"
#include "machine/pc_bios.hpp"

namespace machine::pc_bios {

std::uint16_t read_key(Machine& m) { return take_key(m).word; }

std::optional<std::uint16_t> peek_key(Machine& m) {
  if (!key_waiting(m)) return std::nullopt;
  return m.bios.key_buffer.front().word;
}

std::uint8_t shift_flags(Machine& m) { return m.bios.shift_flags; }

}  // namespace machine::pc_bios
