// Building the frame the terminal shows from video memory and the cursor registers.
#include "machine/display.hpp"

#include "machine/machine.hpp"

namespace machine {
namespace {

// A cursor whose start line lies in the first quarter of the cell covers most of it (block),
// one starting in the lower third is a line at the bottom (underline), anything between is a
// half block, which the terminal shows as a bar. A start at or below the cell shows nothing.
host::CursorShape shape_in_cell(int start, int cell_lines) {
  if (start >= cell_lines) return host::CursorShape::hidden;
  if (4 * start < cell_lines) return host::CursorShape::block;
  if (3 * start < 2 * cell_lines) return host::CursorShape::bar;
  return host::CursorShape::underline;
}

// PC: bits 5-6 of CH other than 00 hide the cursor; the cell has 8 lines in colour modes and
// 14 in mode 7.
host::CursorShape pc_cursor_shape(const Machine& m) {
  const int start = m.bios.cursor_start;
  if ((start & 0x60) != 0) return host::CursorShape::hidden;
  return shape_in_cell(start & 0x1F, m.bios.video_mode == 7 ? 14 : 8);
}

// INT 49h machine: option bits 5-6 of CH both set give the underline cursor (60h); one of
// them alone hides it; otherwise the start line on the 14-line cell decides.
host::CursorShape int49_cursor_shape(const Machine& m) {
  const int start = m.bios.cursor_start;
  const int options = start & 0x60;
  if (options == 0x60) return host::CursorShape::underline;
  if (options != 0) return host::CursorShape::hidden;
  return shape_in_cell(start & 0x1F, 14);
}

void read_pc_cells(const Machine& m, host::Frame& frame) {
  const LinearAddress base = pc_screen(m);
  for (int i = 0; i < screen_cells; ++i) {
    frame.cells[i] = host::Cell{m.memory.read8(base + 2 * i), m.memory.read8(base + 2 * i + 1)};
  }
}

void read_int49_cells(const Machine& m, host::Frame& frame) {
  for (int i = 0; i < screen_cells; ++i) {
    frame.cells[i] = host::Cell{m.memory.read8(int49_screen + i), m.bios.cell_attributes[i]};
  }
}

}  // namespace

LinearAddress pc_screen(const Machine& m) {
  return m.bios.video_mode == 7 ? mono_screen : colour_screen;
}

host::CursorShape cursor_shape(const Machine& m) {
  return m.config.kind == MachineKind::int49 ? int49_cursor_shape(m) : pc_cursor_shape(m);
}

void build_frame(const Machine& m, host::Frame& frame) {
  if (m.config.kind == MachineKind::int49) {
    frame.kind = host::DisplayKind::int49;
    read_int49_cells(m, frame);
  } else {
    frame.kind = m.bios.video_mode == 7 ? host::DisplayKind::pc_mono : host::DisplayKind::pc_colour;
    read_pc_cells(m, frame);
  }
  frame.cursor_row = m.bios.cursor_row;
  frame.cursor_column = m.bios.cursor_column;
  frame.cursor_shape = cursor_shape(m);
}

}  // namespace machine
