/*
 * Drives the video and port calls of pc_bios and reads the outcome back from screen memory and the
 * bios state. The scroll tests first paint a pattern in which the letter tells the row and the
 * attribute the column, so a moved cell shows where it came from.
 */
#include <gtest/gtest.h>

#include "machine/display.hpp"
#include "machine/pc_bios.hpp"
#include "tests/machine/bench.hpp"

namespace machine_tests {
namespace {

using namespace machine;

// Row r, column c holds letter 'A' + r with attribute c.
void fill_pattern(Machine& m) {
  // A cell is one word with the attribute in the high byte: row 1, column 10 gets 0x0A42 at offset
  // 2 * 90 = 180.
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) m.memory.write16(pc_screen(m) + 2 * (80 * r + c), c << 8 | ('A' + r));
  }
}

char char_at(const Machine& m, int r, int c) { return m.memory.read8(pc_screen(m) + 2 * (80 * r + c)); }
int attr_at(const Machine& m, int r, int c) { return m.memory.read8(pc_screen(m) + 2 * (80 * r + c) + 1); }

TEST(PcBiosVideo, ResetGivesTheModeAndABlankScreenAtItsAddress) {
  for (bool mono : {false, true}) {
    Bench b(MachineKind::pc, mono);
    const pc_bios::VideoModeInfo info = pc_bios::get_video_mode(b.m);
    EXPECT_EQ(info.mode, mono ? 7 : 3);
    EXPECT_EQ(info.columns, 80);
    EXPECT_EQ(pc_screen(b.m), mono ? 0xB0000u : 0xB8000u);
    // Cell 1999 is 24 * 80 + 79, the last one on the screen.
    EXPECT_EQ(b.m.memory.read16(pc_screen(b.m) + 2 * 1999), 0x0720);
  }
}

TEST(PcBiosVideo, ScrollDownMovesTheWindowAndBlanksItsTopWithoutMovingTheCursor) {
  Bench b;
  pc_bios::set_cursor_position(b.m, 0, 12, 34);
  fill_pattern(b.m);
  // Rows 1 to 5 move down by 2: old rows 1 to 3 land on 3 to 5, old rows 4 and 5 are lost, and
  // rows 1 and 2 turn blank.
  pc_bios::scroll_down(b.m, 2, 0x1E, 1, 10, 5, 20);
  for (int c = 10; c <= 20; ++c) {
    EXPECT_EQ(char_at(b.m, 1, c), ' ');
    EXPECT_EQ(attr_at(b.m, 2, c), 0x1E);
    EXPECT_EQ(char_at(b.m, 3, c), 'B');  // old row 1
    EXPECT_EQ(attr_at(b.m, 3, c), c);
    EXPECT_EQ(char_at(b.m, 5, c), 'D');  // old row 3
  }
  EXPECT_EQ(char_at(b.m, 1, 9), 'B');  // outside the window
  EXPECT_EQ(char_at(b.m, 2, 21), 'C');
  EXPECT_EQ(char_at(b.m, 6, 15), 'G');
  EXPECT_EQ(pc_bios::get_cursor_position(b.m, 0), 12 * 256 + 34);
}

TEST(PcBiosVideo, ScrollByZeroOrTooManyLinesBlanksTheWindow) {
  // The window is 25 rows high, so 25 is the smallest count that leaves no row to keep; 0 blanks
  // it as well.
  for (std::uint8_t lines : {0, 25, 200}) {
    Bench b(MachineKind::pc, true);
    fill_pattern(b.m);
    pc_bios::scroll_down(b.m, lines, 0x07, 0, 0, 24, 79);
    EXPECT_EQ(char_at(b.m, 0, 0), ' ');
    EXPECT_EQ(char_at(b.m, 24, 79), ' ');
    EXPECT_EQ(attr_at(b.m, 24, 79), 0x07);
  }
}

TEST(PcBiosVideo, CursorRegistersAreKeptAsSet) {
  Bench b;
  pc_bios::set_cursor_type(b.m, 0x10, 0xFC);
  pc_bios::set_cursor_position(b.m, 0, 24, 79);
  pc_bios::set_cursor_position(b.m, 1, 3, 3);  // another page: not the visible cursor
  EXPECT_EQ(b.m.bios.cursor_start, 0x10);
  EXPECT_EQ(b.m.bios.cursor_end, 0xFC);
  EXPECT_EQ(pc_bios::get_cursor_position(b.m, 0), 24 * 256 + 79);
}

TEST(PcBiosVideo, CrtStatusReadsRetraceEveryTimeAndTogglesVerticalRetrace) {
  Bench b;
  // A read changes the port's state, so each result is kept and bit 3 is compared between two
  // successive reads.
  std::uint8_t first = pc_bios::read_port(b.m, 0x3DA);
  std::uint8_t second = pc_bios::read_port(b.m, 0x3DA);
  EXPECT_EQ(first & 1, 1);
  EXPECT_EQ(second & 1, 1);
  EXPECT_NE(first & 0x08, second & 0x08);
  pc_bios::disable_interrupts(b.m);
  EXPECT_FALSE(b.m.bios.interrupts_enabled);
  pc_bios::enable_interrupts(b.m);
  EXPECT_TRUE(b.m.bios.interrupts_enabled);
}

}  // namespace
}  // namespace machine_tests
