#include <gtest/gtest.h>

#include "machine/bios49.hpp"
#include "machine/display.hpp"
#include "tests/machine/bench.hpp"

namespace machine_tests {
namespace {

using namespace machine;

TEST(Bios49, StoresTakeTheLatchedAttributeAndClearResetsToPlain) {
  Bench b(MachineKind::int49);
  const std::uint16_t zero = bios49::first_cell_offset(b.m);
  EXPECT_EQ(bios49::latched_attribute(b.m), 0x0F);
  bios49::set_attribute(b.m, 0x0D);
  bios49::store_cell(b.m, zero + 81, 'a');
  bios49::set_attribute(b.m, 0x0A);
  bios49::store_cell(b.m, zero + 82, 'b');
  EXPECT_EQ(b.m.memory.read8(int49_screen + zero + 81), 'a');
  EXPECT_EQ(b.m.bios.cell_attributes[81], 0x0D);
  EXPECT_EQ(b.m.bios.cell_attributes[82], 0x0A);
  EXPECT_EQ(bios49::latched_attribute(b.m), 0x0A);

  bios49::set_cursor_position(b.m, 0, 7, 9);
  bios49::clear_screen(b.m);
  EXPECT_EQ(b.m.memory.read8(int49_screen + zero + 81), ' ');
  EXPECT_EQ(b.m.bios.cell_attributes[82], 0x0F);
  EXPECT_EQ(b.m.bios.cursor_row, 7);  // the clear does not move the cursor
  EXPECT_EQ(b.m.bios.cursor_column, 9);
}

// The cursor type set through the BIOS is the shape the terminal is asked to show: both
// option bits set give the underline, one alone hides the cursor.
TEST(Bios49, CursorTypeSetThroughTheBiosIsTheShapeShown) {
  constexpr struct {
    std::uint8_t ch, cl;
    host::CursorShape shape;
  } cases[] = {{0x60, 0x0B, host::CursorShape::underline},
               {0x20, 0x0B, host::CursorShape::hidden},
               {0x40, 0x0B, host::CursorShape::hidden},
               {0x00, 0x0B, host::CursorShape::block}};
  for (const auto& c : cases) {
    Bench b(MachineKind::int49);
    bios49::set_cursor_type(b.m, c.ch, c.cl);
    refresh_display(b.m, true);
    EXPECT_EQ(b.terminal.last_frame().cursor_shape, c.shape) << "CH " << int{c.ch};
  }
}

}  // namespace
}  // namespace machine_tests
