// Power-on state of the BIOS of either machine.
#include "machine/bios_state.hpp"

#include "machine/display.hpp"
#include "machine/machine.hpp"

namespace machine {
namespace {

constexpr std::uint8_t plain_pc_attribute = 0x07;
constexpr std::uint8_t plain_int49_attribute = 0x0F;

void blank_pc_screen(Machine& m) {
  const LinearAddress base = pc_screen(m);
  for (int i = 0; i < screen_cells; ++i) {
    m.memory.write16(base + 2 * i, plain_pc_attribute << 8 | ' ');
  }
}

void blank_int49_screen(Machine& m) {
  for (int i = 0; i < screen_cells; ++i) m.memory.write8(int49_screen + i, ' ');
  m.bios.cell_attributes.fill(plain_int49_attribute);
}

}  // namespace

// The cursor starts as the machine's default underline: colour 06h-07h, mono 0Bh-0Ch,
// INT 49h machine 60h-0Bh.
void reset_bios(Machine& m) {
  m.bios = BiosState{};
  if (m.config.kind == MachineKind::int49) {
    m.bios.cursor_start = 0x60;
    m.bios.cursor_end = 0x0B;
    blank_int49_screen(m);
    return;
  }
  m.bios.video_mode = m.config.mono ? 7 : 3;
  if (m.config.mono) {
    m.bios.cursor_start = 0x0B;
    m.bios.cursor_end = 0x0C;
  }
  blank_pc_screen(m);
}

}  // namespace machine
