/*
 * Checks how the cursor registers and video memory of a machine become the frame that the terminal
 * is asked to show. Every test works on a fresh Bench: it changes BIOS state or screen memory,
 * then either asks cursor_shape directly or calls refresh_display and reads the headless
 * terminal's last frame. The content tests force the refresh, so only the pacing test depends on
 * the clock moving.
 */
#include <gtest/gtest.h>

#include "machine/bios49.hpp"
#include "machine/display.hpp"
#include "machine/pc_bios.hpp"
#include "tests/machine/bench.hpp"

namespace machine_tests {
namespace {

using namespace machine;
using host::CursorShape;

// machine kind, mono, CH, CL, shape the terminal is asked to show
struct ShapeCase {
  MachineKind kind;
  bool mono;
  std::uint8_t ch, cl;
  CursorShape shape;
};
// The int49 rows {0x00, 0x0B} and {0x60, 0x0B} have the same CL and the same low five bits of CH.
// Only the option bits 0x60 turn the block into an underline, so they must be looked at before the
// start and end lines.
constexpr ShapeCase shape_cases[] = {
    {MachineKind::pc, false, 0x10, 0xFC, CursorShape::hidden},
    {MachineKind::pc, false, 0x1F, 0x07, CursorShape::hidden},
    {MachineKind::pc, false, 0x20, 0x07, CursorShape::hidden},
    {MachineKind::pc, false, 0x00, 0x07, CursorShape::block},
    {MachineKind::pc, false, 0x03, 0x07, CursorShape::bar},
    {MachineKind::pc, false, 0x06, 0x07, CursorShape::underline},
    {MachineKind::pc, true, 0x10, 0x00, CursorShape::hidden},
    {MachineKind::pc, true, 0x00, 0x0B, CursorShape::block},
    {MachineKind::pc, true, 0x05, 0x0B, CursorShape::bar},
    {MachineKind::pc, true, 0x0A, 0x0B, CursorShape::underline},
    {MachineKind::pc, true, 0x0B, 0x0C, CursorShape::underline},
    {MachineKind::int49, false, 0x10, 0x00, CursorShape::hidden},
    {MachineKind::int49, false, 0x00, 0x0B, CursorShape::block},
    {MachineKind::int49, false, 0x05, 0x0B, CursorShape::bar},
    {MachineKind::int49, false, 0x60, 0x0B, CursorShape::underline},
};

TEST(Display, CursorShapeFollowsTheRegistersOfEachMachineAndMode) {
  for (const ShapeCase& c : shape_cases) {
    Bench b(c.kind, c.mono);
    b.m.bios.cursor_start = c.ch;
    b.m.bios.cursor_end = c.cl;
    EXPECT_EQ(cursor_shape(b.m), c.shape) << "CH " << int{c.ch} << " mono " << c.mono;
  }
}

// No register is touched here: the shape comes from the values that the Bench constructor leaves
// after reset_bios.
TEST(Display, DefaultCursorIsAnUnderline) {
  for (auto [kind, mono] : {std::pair{MachineKind::pc, false}, std::pair{MachineKind::pc, true},
                            std::pair{MachineKind::int49, false}}) {
    Bench b(kind, mono);
    EXPECT_EQ(cursor_shape(b.m), CursorShape::underline);
  }
}

TEST(Display, FrameShowsPcVideoMemoryOfTheCurrentMode) {
  for (bool mono : {false, true}) {
    Bench b(MachineKind::pc, mono);
    // A PC cell is two bytes, so row 3, column 4 lies at 2 * 244 = 488. The word 0x7058 holds the
    // attribute 0x70 in its high byte and 'X' in its low byte.
    b.m.memory.write16(pc_screen(b.m) + 2 * (80 * 3 + 4), 0x70 << 8 | 'X');
    pc_bios::set_cursor_position(b.m, 0, 3, 5);
    refresh_display(b.m, true);
    const host::Frame f = b.terminal.last_frame();
    EXPECT_EQ(f.kind, mono ? host::DisplayKind::pc_mono : host::DisplayKind::pc_colour);
    EXPECT_EQ(f.cells[80 * 3 + 4], (host::Cell{'X', 0x70}));
    EXPECT_EQ(f.cells[0], (host::Cell{' ', 0x07}));
    EXPECT_EQ(f.cursor_row, 3);
    EXPECT_EQ(f.cursor_column, 5);
  }
}

TEST(Display, FrameShowsInt49CharactersWithTheirLatchedAttributes) {
  Bench b(MachineKind::int49);
  bios49::set_attribute(b.m, 0x2C);
  // store_cell takes a memory offset, not a cell number, hence the added first_cell_offset. Cell
  // 1999 is the last of 80 by 25.
  bios49::store_cell(b.m, bios49::first_cell_offset(b.m) + 1999, 'Z');
  refresh_display(b.m, true);
  const host::Frame f = b.terminal.last_frame();
  EXPECT_EQ(f.kind, host::DisplayKind::int49);
  EXPECT_EQ(f.cells[1999], (host::Cell{'Z', 0x2C}));
  EXPECT_EQ(f.cells[0], (host::Cell{' ', 0x0F}));
}

TEST(Display, UnforcedRefreshesArePacedByTheClockForcedOnesAreNot) {
  Bench b;
  auto shown = [&] { return b.terminal.last_frame().cells[0].ch; };
  refresh_display(b.m, true);
  b.m.memory.write8(pc_screen(b.m), 'a');
  // The forced refresh at 0 ms starts the interval: 10 ms later nothing is redrawn, at 35 ms the
  // change appears.
  b.clock.advance_ms(10);
  refresh_display(b.m, false);
  EXPECT_EQ(shown(), ' ');
  b.clock.advance_ms(25);
  refresh_display(b.m, false);
  EXPECT_EQ(shown(), 'a');
  b.m.memory.write8(pc_screen(b.m), 'b');
  refresh_display(b.m, true);
  EXPECT_EQ(shown(), 'b');
}

}  // namespace
}  // namespace machine_tests
