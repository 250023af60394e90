/*
 * Checks what is particular to the INT 49h console. Each test calls the console on a bench and
 * then reads the machine behind it: screen cells, the attribute latched in the BIOS, the cursor
 * fields and the shift state of the last key.
 */
#include <gtest/gtest.h>

#include "machine/bios49.hpp"
#include "tests/console/console_bench.hpp"

namespace console_tests {
namespace {

TEST(Int49Console, PutTextEndsWithThePlainAttributeANumberedRowWithItsOwn) {
  ConsoleBench b(Backend::int49);
  b.put(5, "x", 0x0C);
  EXPECT_EQ(b.char_at(5), 'x');
  EXPECT_EQ(b.attr_at(5), 0x0C);
  EXPECT_EQ(machine::bios49::latched_attribute(b.m), 0x0F);
  // Length 0 gives a row without text, length 4 all of "line"; the row's attribute must stay
  // latched after both.
  for (std::int16_t length : {0, 4}) {
    std::string text = "line";
    std::uint8_t number[] = {' ', ' ', ' ', ' ', ':'};
    b.console->put_numbered_line(reinterpret_cast<std::uint8_t*>(text.data()), length, 0, 1,
                                 number, 0, 80, 0x0D);
    EXPECT_EQ(machine::bios49::latched_attribute(b.m), 0x0D) << length;
    // A plain put latches 0Fh again, so the second pass cannot succeed on the 0Dh left by the
    // first.
    b.put(0, "-", 0x0F);
  }
}

TEST(Int49Console, CursorShapeGoesToTheBiosUnconverted) {
  ConsoleBench b(Backend::int49);
  b.console->set_cursor_shape(0x60, 11);
  EXPECT_EQ(b.m.bios.cursor_start, 0x60);
  EXPECT_EQ(b.m.bios.cursor_end, 0x0B);
  b.console->set_cursor_shape(5, 11);
  EXPECT_EQ(b.m.bios.cursor_start, 5);
}

TEST(Int49Console, ClearCallLeavesTheCursorAndPositionCallMovesIt) {
  ConsoleBench b(Backend::int49);
  b.put(0, "abc", 0x2C);
  b.console->bios_video(2, 0, 0, 0, 0, 0, 9, 33);
  EXPECT_EQ(b.console->bios_video(0x13, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(b.row(0).substr(0, 3), "   ");
  // The cleared cell has 0Fh, not the 2Ch it was written with.
  EXPECT_EQ(b.attr_at(0), 0x0F);
  EXPECT_EQ(b.m.bios.cursor_row, 9);
  EXPECT_EQ(b.m.bios.cursor_column, 33);
}

TEST(Int49Console, ShiftIsBitTwoAndPrinterStatusIsMasked) {
  ConsoleBench b(Backend::int49);
  // 04h has only bit 2 set. 03h has bits 0 and 1, which count as shift on the PC but not here.
  for (auto [flags, down] : {std::pair{0x04, true}, std::pair{0x03, false}}) {
    host::KeyEvent e;
    e.scripted = true;
    e.scripted_word = 0x1C0D;
    e.scripted_shift = static_cast<std::uint8_t>(flags);
    b.terminal.push(e);
    EXPECT_EQ(b.console->get_key(), 0x1C0D);
    EXPECT_EQ(b.console->shift_key_down(), down);
  }
  EXPECT_EQ(b.console->printer_status(), 0);
  b.printer.is_ready = false;
  EXPECT_EQ(b.console->printer_status(), 0x0100);
}

}  // namespace
}  // namespace console_tests
