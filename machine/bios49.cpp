// INT 49h video services of the INT 49h machine.
#include "machine/bios49.hpp"

#include "machine/display.hpp"
#include "machine/machine.hpp"

namespace machine::bios49 {
namespace {

// Cell 0 lies at the start of the DE00h segment.
constexpr std::uint16_t cell_zero_offset = 0;
constexpr std::uint8_t plain_attribute = 0x0F;

}  // namespace

void set_cursor_type(Machine& m, std::uint8_t ch, std::uint8_t cl) {
  m.bios.cursor_start = ch;
  m.bios.cursor_end = cl;
}

// The machine has one page; the page number is not looked at.
void set_cursor_position(Machine& m, std::uint8_t /*page*/, std::uint8_t row,
                         std::uint8_t column) {
  m.bios.cursor_row = row;
  m.bios.cursor_column = column;
}

// Blanks every cell in the plain attribute, whatever is latched; the cursor stays.
void clear_screen(Machine& m) {
  for (int i = 0; i < screen_cells; ++i) {
    m.memory.write8(int49_screen + cell_zero_offset + i, ' ');
  }
  m.bios.cell_attributes.fill(plain_attribute);
  refresh_display(m, false);
}

void set_attribute(Machine& m, std::uint8_t attribute) { m.bios.latched_attribute = attribute; }

std::uint16_t first_cell_offset(Machine& /*m*/) { return cell_zero_offset; }

std::uint8_t latched_attribute(const Machine& m) { return m.bios.latched_attribute; }

// A store outside the 2000 cells lands in memory but has no cell to colour.
void store_cell(Machine& m, std::uint16_t offset, std::uint8_t ch) {
  m.memory.write8(int49_screen + offset, ch);
  const int cell = offset - cell_zero_offset;
  if (cell >= 0 && cell < screen_cells) m.bios.cell_attributes[cell] = m.bios.latched_attribute;
}

}  // namespace machine::bios49
