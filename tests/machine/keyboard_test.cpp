#include <gtest/gtest.h>

#include <thread>

#include "machine/bios49.hpp"
#include "machine/display.hpp"
#include "machine/keyboard.hpp"
#include "machine/pc_bios.hpp"
#include "tests/machine/bench.hpp"

namespace machine_tests {
namespace {

using namespace machine;

host::KeyEvent scripted(std::uint16_t word, std::uint8_t shift = 0) {
  host::KeyEvent e;
  e.scripted = true;
  e.scripted_word = word;
  e.scripted_shift = shift;
  return e;
}

host::KeyEvent typed(std::uint8_t ch, host::Key key = host::Key::character) {
  host::KeyEvent e;
  e.key = key;
  e.text = ch;
  return e;
}

TEST(Keyboard, KeysComeInOrderAndEachOnesShiftBecomesTheBiosState) {
  Bench b;
  b.terminal.push(scripted(0x4838, 0x02));
  b.terminal.push(scripted(0x1E61));
  b.terminal.push(scripted(0x1C0D, 0x01));
  EXPECT_EQ(pc_bios::peek_key(b.m), 0x4838);
  EXPECT_EQ(pc_bios::peek_key(b.m), 0x4838);  // left in the buffer
  EXPECT_EQ(pc_bios::shift_flags(b.m), 0);    // not taken yet
  EXPECT_EQ(pc_bios::read_key(b.m), 0x4838);
  EXPECT_EQ(pc_bios::shift_flags(b.m), 0x02);
  EXPECT_EQ(pc_bios::read_key(b.m), 0x1E61);
  EXPECT_EQ(pc_bios::shift_flags(b.m), 0x00);
  EXPECT_EQ(pc_bios::read_key(b.m), 0x1C0D);
  EXPECT_EQ(pc_bios::shift_flags(b.m), 0x01);
  EXPECT_FALSE(pc_bios::peek_key(b.m).has_value());
}

// A long run of ready keys (a paste) is taken a few thousand at a time; the rest waits in the
// terminal, and every key arrives in order.
TEST(Keyboard, BufferTakesReadyEventsUpToItsFillAndDropsUnmappedOnes) {
  Bench b(MachineKind::int49);
  constexpr int pasted = 10000;
  for (int i = 0; i < pasted; ++i) b.terminal.push(typed(static_cast<std::uint8_t>('0' + i % 10)));
  b.terminal.push(typed(0, host::Key::none));  // no key word on this keyboard
  b.terminal.push(typed(0, host::Key::uncoded_character));  // a character without a byte
  EXPECT_TRUE(key_waiting(b.m));
  EXPECT_EQ(b.m.bios.key_buffer.size(), 4096u);
  for (int i = 0; i < pasted; ++i) {
    ASSERT_EQ(bios49::read_key(b.m) & 0xFF, '0' + i % 10) << i;
    key_waiting(b.m);
    ASSERT_LE(b.m.bios.key_buffer.size(), 4096u);
  }
  EXPECT_FALSE(key_waiting(b.m));
  EXPECT_EQ(b.terminal.bell_count(), 1);  // only the character is answered with the bell
}

TEST(Keyboard, Int49ShiftStateComesWithTheKey) {
  Bench b(MachineKind::int49);
  b.terminal.push(scripted(0x0838, 0x04));
  EXPECT_EQ(bios49::read_key(b.m), 0x0838);
  EXPECT_EQ(bios49::shift_flags(b.m), 0x04);
}

// A read with nothing buffered shows the screen, then blocks until a key arrives.
TEST(Keyboard, ReadKeyPresentsTheScreenThenWaits) {
  Bench b;
  b.m.memory.write8(pc_screen(b.m), 'S');
  std::uint16_t word = 0;
  std::thread editor([&] { word = pc_bios::read_key(b.m); });
  b.terminal.wait_until_idle();
  EXPECT_EQ(b.terminal.last_frame().cells[0].ch, 'S');
  b.terminal.push(scripted(0x011B));
  editor.join();
  EXPECT_EQ(word, 0x011B);
}

TEST(Keyboard, ReadKeyPassesInputClosedOn) {
  Bench b;
  b.terminal.close();
  EXPECT_THROW(pc_bios::read_key(b.m), host::InputClosed);
}

TEST(Keyboard, WaitForEventPresentsThenBuffersAKeyOrLetsTheTimePass) {
  Bench b;
  b.m.memory.write8(pc_screen(b.m), 'w');
  const std::uint64_t start = b.clock.monotonic_ms();
  wait_for_event(b.m, 50);
  EXPECT_EQ(b.terminal.last_frame().cells[0].ch, 'w');
  EXPECT_EQ(b.clock.monotonic_ms() - start, 50u);
  EXPECT_TRUE(b.m.bios.key_buffer.empty());
  b.terminal.push(scripted(0x3B00));
  wait_for_event(b.m, 50);
  ASSERT_EQ(b.m.bios.key_buffer.size(), 1u);
  EXPECT_EQ(b.m.bios.key_buffer.front().word, 0x3B00);
  EXPECT_EQ(b.clock.monotonic_ms() - start, 50u);
}

// ready sink?, sink present?, PC status AH, INT 49h status AH
struct PrinterCase {
  bool ready, present;
  std::uint8_t pc, int49;
};
constexpr PrinterCase printer_cases[] = {
    {true, true, 0x90, 0x00},
    {false, true, 0x09, 0x01},
    {true, false, 0x09, 0x01},
};

TEST(Printer, StatusComesFromTheSink) {
  for (const PrinterCase& c : printer_cases) {
    Bench pc, int49(MachineKind::int49);
    for (Bench* b : {&pc, &int49}) {
      b->printer.is_ready = c.ready;
      if (!c.present) b->m.ports.printer = nullptr;
    }
    EXPECT_EQ(pc_bios::printer_status(pc.m, 0), c.pc);
    EXPECT_EQ(bios49::printer_status(int49.m, 0xFF), c.int49);
  }
  Bench b;
  EXPECT_NE(pc_bios::printer_status(b.m, 1) & 0x29, 0);  // only printer 0 is attached
}

// The work a key starts is shown once the program waits again, not half done: the pacing of
// unforced updates counts from the moment the key was taken, however long it was waited for.
TEST(Keyboard, WorkAfterAKeyIsNotShownHalfDone) {
  Bench b;
  std::thread editor([&] { take_key(b.m); });
  b.terminal.wait_until_idle();
  b.clock.advance_ms(1000);  // the user pauses
  b.terminal.push(scripted(0x1E61));
  editor.join();
  b.m.memory.write8(0xB8000, 'a');
  refresh_display(b.m, false);
  EXPECT_EQ(b.terminal.last_frame().cells[0].ch, ' ');
}

// Type-ahead: keys that are already there are taken without a redraw in between, unless the
// last frame is 30 ms old, so a long paste shows its progress; a wait with no key shows the
// screen at once.
TEST(Keyboard, TypeAheadIsShownAtMostEvery30Ms) {
  Bench b;
  auto shown = [&] { return b.terminal.last_frame().cells[0].ch; };
  refresh_display(b.m, true);
  b.terminal.push({scripted(0x1E61), scripted(0x3062), scripted(0x2E63)});
  take_key(b.m);
  b.m.memory.write8(pc_screen(b.m), 'a');
  b.clock.advance_ms(20);
  take_key(b.m);
  EXPECT_EQ(shown(), ' ');
  b.clock.advance_ms(10);
  take_key(b.m);
  EXPECT_EQ(shown(), 'a');
  b.m.memory.write8(pc_screen(b.m), 'b');
  std::thread editor([&] { take_key(b.m); });
  b.terminal.wait_until_idle();
  EXPECT_EQ(shown(), 'b');
  b.terminal.push(scripted(0x1E61));
  editor.join();
}

}  // namespace
}  // namespace machine_tests
