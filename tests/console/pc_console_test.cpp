/*
 * Checks the PC console in colour and in monochrome (mode 7). The tests call the console on a
 * bench and compare video cells, cursor registers and returned register values, mostly from tables
 * that hold the input beside the expected result. Where the cursor position matters, bios_video
 * function 2 sets it and function 3 reads it back with the row in the high byte and the column in
 * the low one.
 */
#include <gtest/gtest.h>

#include <utility>

#include "machine/pc_bios.hpp"
#include "tests/console/console_bench.hpp"

namespace console_tests {
namespace {

// The event already carries its key word and shift flags, so get_key has to return exactly that
// word.
host::KeyEvent scripted(std::uint16_t word, std::uint8_t shift) {
  host::KeyEvent e;
  e.scripted = true;
  e.scripted_word = word;
  e.scripted_shift = shift;
  return e;
}

TEST(PcConsole, PutTextOfOneCharacterWritesOneCellAndLeavesTheCursor) {
  for (Backend backend : {Backend::pc_colour, Backend::pc_mono}) {
    ConsoleBench b(backend);
    b.console->bios_video(2, 0, 0, 0, 0, 0, 5, 6);
    b.put(81, "X", 0x1E);
    EXPECT_EQ(b.row(1).substr(0, 3), " X ");
    // 1Eh has a background colour, so mode 7 stores it as reverse, 70h; colour keeps it as given.
    EXPECT_EQ(b.attr_at(81), backend == Backend::pc_mono ? 0x70 : 0x1E);
    EXPECT_EQ(b.attr_at(82), 0x07);
    EXPECT_EQ(b.console->bios_video(3, 0, 0, 0, 0, 0, 0, 0), 5 * 256 + 6);
    EXPECT_TRUE(b.m.bios.interrupts_enabled);
  }
}

// attribute given, attribute stored in mode 7
constexpr std::uint8_t mono_cases[][2] = {
    {0x24, 0x70}, {0x0F, 0x0F}, {0x02, 0x07}, {0x04, 0x07}, {0x07, 0x07}, {0x8A, 0x0F}, {0x00, 0x07},
};

TEST(PcConsole, ModeSevenReducesAttributesToNormalBrightOrReverse) {
  ConsoleBench b(Backend::pc_mono);
  // A background as in 24h gives reverse. Without one, the brightness bit 08h decides between 0Fh
  // and 07h: 8Ah becomes 0Fh and loses its top bit, and 00h becomes 07h.
  for (const auto& c : mono_cases) {
    b.put(0, "m", c[0]);
    EXPECT_EQ(b.attr_at(0), c[1]) << "attribute " << int{c[0]};
  }
  ConsoleBench colour(Backend::pc_colour);
  colour.put(0, "c", 0x24);
  EXPECT_EQ(colour.attr_at(0), 0x24);
}

// start, end given; CH, CL set in mode 7; CH, CL set in mode 3
constexpr std::uint8_t shape_cases[][6] = {
    {0x10, 0, 0x10, 0x00, 0x10, 0xFC},
    {0, 11, 0x00, 0x0B, 0x00, 0x07},
    {5, 11, 0x05, 0x0B, 0x03, 0x07},
    {0x60, 11, 0x0A, 0x0B, 0x06, 0x07},
};

TEST(PcConsole, CursorShapeIsConvertedForTheCellOfTheMode) {
  // Mode 7 keeps the end line, while colour takes four off it: 11 becomes 7, and 0 wraps to FCh as
  // a byte. A start of 60h becomes the line above the last, 0Ah of 0Bh or 06h of 07h.
  for (const auto& c : shape_cases) {
    ConsoleBench mono(Backend::pc_mono), colour(Backend::pc_colour);
    mono.console->set_cursor_shape(c[0], c[1]);
    colour.console->set_cursor_shape(c[0], c[1]);
    EXPECT_EQ(mono.m.bios.cursor_start, c[2]) << int{c[0]};
    EXPECT_EQ(mono.m.bios.cursor_end, c[3]);
    EXPECT_EQ(colour.m.bios.cursor_start, c[4]);
    EXPECT_EQ(colour.m.bios.cursor_end, c[5]);
  }
}

TEST(PcConsole, BiosVideoLoadsRegistersByTheFunctionsLayout) {
  ConsoleBench b(Backend::pc_colour);
  // Function 2 takes the low bytes only; 3 returns DX; 0Fh returns AX = columns, mode.
  b.console->bios_video(0x0102, 0, 0x0100, 0, 0, 0, 0x0A03, 0x0B04);
  // Row 0A03h and column 0B04h lose their high bytes, which leaves row 3, column 4.
  EXPECT_EQ(b.console->bios_video(3, 0, 0, 0, 0, 0, 0, 0), 0x0304);
  EXPECT_EQ(b.console->bios_video(0x0F, 0, 0, 0, 0, 0, 0, 0), 80 * 256 + 3);
  // Function 7 with AL 0 blanks the window in attribute BH.
  b.put(0, "abc", 0x07);
  b.console->bios_video(7, 0, 0x17, 0, 0, 0, 24, 79);
  EXPECT_EQ(b.row(0).substr(0, 3), "   ");
  // Cell 1999 is 24 * 80 + 79, the lower right corner of the window, so both ends of the screen
  // are checked.
  EXPECT_EQ(b.attr_at(1999), 0x17);
  // Functions 4 and 13 call nothing.
  EXPECT_EQ(b.console->bios_video(4, 1, 2, 3, 4, 5, 6, 7), 0);
  EXPECT_EQ(b.console->bios_video(13, 1, 2, 3, 4, 5, 6, 7), 0);
  // The cursor is still where function 2 put it: neither the blanking nor the two ignored calls
  // moved it.
  EXPECT_EQ(b.console->bios_video(3, 0, 0, 0, 0, 0, 0, 0), 0x0304);
}

TEST(PcConsole, ShiftKeyDownLooksOnlyAtTheShiftKeysOfTheKeyLastTaken) {
  // shift flags of the key, shift_key_down after it
  constexpr std::pair<int, bool> cases[] = {{0x01, true},  {0x02, true},  {0x03, true},
                                            {0x04, false}, {0x08, false}, {0x60, false}};
  ConsoleBench b(Backend::pc_colour);
  for (const auto& [flags, down] : cases) {
    b.terminal.push(scripted(0x4838, static_cast<std::uint8_t>(flags)));
    // The key has to be taken first, since shift_key_down answers for the last key taken and not
    // for one still queued.
    EXPECT_EQ(b.console->get_key(), 0x4838);
    EXPECT_EQ(b.console->shift_key_down(), down) << flags;
  }
}

TEST(PcConsole, PrinterStatusIsZeroOnlyWhenReady) {
  ConsoleBench b(Backend::pc_colour);
  EXPECT_EQ(b.console->printer_status(), 0);
  b.printer.is_ready = false;
  EXPECT_GT(b.console->printer_status(), 0);
  // With no printer attached at all, the status must also be an error and not zero.
  b.m.ports.printer = nullptr;
  EXPECT_GT(b.console->printer_status(), 0);
}

}  // namespace
}  // namespace console_tests
