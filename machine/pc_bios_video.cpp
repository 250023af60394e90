// INT 10h video services and the CRT status port of the PC BIOS.
#include <algorithm>

#include "machine/display.hpp"
#include "machine/machine.hpp"
#include "machine/pc_bios.hpp"

namespace machine::pc_bios {
namespace {

constexpr int last_row = 24;
constexpr int last_column = 79;

LinearAddress cell_address(const Machine& m, int row, int column) {
  return pc_screen(m) + 2 * (80 * row + column);
}

void copy_row_part(Machine& m, int from_row, int to_row, int left, int right) {
  for (int column = left; column <= right; ++column) {
    m.memory.write16(cell_address(m, to_row, column),
                     m.memory.read16(cell_address(m, from_row, column)));
  }
}

void blank_row_part(Machine& m, int row, int left, int right, std::uint8_t attribute) {
  for (int column = left; column <= right; ++column) {
    m.memory.write16(cell_address(m, row, column),
                     static_cast<std::uint16_t>(attribute << 8 | ' '));
  }
}

}  // namespace

void set_cursor_type(Machine& m, std::uint8_t ch, std::uint8_t cl) {
  m.bios.cursor_start = ch;
  m.bios.cursor_end = cl;
}

// Only page 0 exists; a position for another page does not move the visible cursor.
void set_cursor_position(Machine& m, std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  if (page != 0) return;
  m.bios.cursor_row = row;
  m.bios.cursor_column = column;
}

std::uint16_t get_cursor_position(Machine& m, std::uint8_t page) {
  if (page != 0) return 0;
  return static_cast<std::uint16_t>(m.bios.cursor_row << 8 | m.bios.cursor_column);
}

// A window reaching past the screen is cut at its edges; too many lines blank it, as 0 does.
void scroll_down(Machine& m, std::uint8_t lines, std::uint8_t attribute, std::uint8_t top,
                 std::uint8_t left, std::uint8_t bottom, std::uint8_t right) {
  const int bottom_row = std::min<int>(bottom, last_row);
  const int right_column = std::min<int>(right, last_column);
  if (top > bottom_row || left > right_column) return;
  const int height = bottom_row - top + 1;
  const int shift = (lines == 0 || lines >= height) ? height : lines;
  for (int row = bottom_row; row >= top + shift; --row) {
    copy_row_part(m, row - shift, row, left, right_column);
  }
  for (int row = top; row < top + shift; ++row) {
    blank_row_part(m, row, left, right_column, attribute);
  }
  refresh_display(m, false);
}

VideoModeInfo get_video_mode(const Machine& m) {
  return VideoModeInfo{.mode = m.bios.video_mode, .columns = 80, .page = 0};
}

// Bit 0 (display enable / retrace) always reads 1, so a wait for the retrace ends at once;
// bit 3 (vertical retrace) alternates, so a wait for either of its states ends too.
std::uint8_t read_port(Machine& m, std::uint16_t port) {
  if (port != 0x3DA && port != 0x3BA) return 0xFF;
  m.bios.retrace_toggle ^= 0x08;
  return static_cast<std::uint8_t>(0x01 | m.bios.retrace_toggle);
}

void disable_interrupts(Machine& m) { m.bios.interrupts_enabled = false; }
void enable_interrupts(Machine& m) { m.bios.interrupts_enabled = true; }

}  // namespace machine::pc_bios
