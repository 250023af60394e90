/*
 * Exercises a virtual clock and a terminal driven from code, so timing and key delivery are
 * checked without a real screen or real delays. Each terminal is given the test's own clock, which
 * is how a timed next_key() on an empty queue shows up as elapsed virtual time. Keys go in through
 * push() and come out of next_key(); wait_until_idle() tells one thread that the reader has used
 * up what was pushed. After close(), a reader gets InputClosed instead of blocking.
 */
#include "host/headless.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace host {
namespace {

KeyEvent word(std::uint16_t w) {
  KeyEvent e;
  e.scripted = true;
  e.scripted_word = w;
  return e;
}

TEST(HeadlessClock, TimeOfDayFollowsTheVirtualClockAndWrapsAtMidnight) {
  HeadlessClock clock;
  // Adds 3:25:07.890; reading 15:25:07.89 afterwards means a new clock starts at noon. Nine more
  // hours make 24:25, which reads as hour 0.
  clock.advance_ms(((3 * 60 + 25) * 60 + 7) * 1000 + 890);
  TimeOfDay t = clock.time_of_day();
  EXPECT_EQ(t.hour, 15);
  EXPECT_EQ(t.minute, 25);
  EXPECT_EQ(t.second, 7);
  EXPECT_EQ(t.hundredths, 89);
  clock.advance_ms(9 * 3600 * 1000);
  EXPECT_EQ(clock.time_of_day().hour, 0);
}

TEST(HeadlessTerminal, TimedWaitWithNothingQueuedAdvancesTheClock) {
  HeadlessClock clock;
  HeadlessTerminal terminal(clock);
  const std::uint64_t start = clock.monotonic_ms();
  const int start_second = clock.time_of_day().second;
  int polls = 0;
  // Ends only because each empty wait moves the clock by its full 50 ms: 2000 / 50 = 40 polls.
  while (clock.monotonic_ms() - start < 2000) {
    EXPECT_FALSE(terminal.next_key(50).has_value());
    ++polls;
  }
  EXPECT_EQ(polls, 40);
  EXPECT_EQ(clock.time_of_day().second, start_second + 2);

  terminal.push(word(0x1E61));
  std::optional<KeyEvent> e = terminal.next_key(50);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->scripted_word, 0x1E61);
  EXPECT_EQ(clock.monotonic_ms() - start, 2000u);  // a queued key costs no time
}

// The editor thread reads for ever; the test thread types, waits for it to go idle, types more.
TEST(HeadlessTerminal, HandsKeysToABlockedReaderAndReportsIdle) {
  HeadlessClock clock;
  HeadlessTerminal terminal(clock);
  std::mutex mutex;
  std::vector<std::uint16_t> taken;
  bool closed = false;
  std::thread editor([&] {
    try {
      for (;;) {
        const std::uint16_t w = terminal.next_key(-1)->scripted_word;
        // Locked only after next_key() returns: held across the blocking read, it would lock out
        // the test thread's check of `taken`.
        std::lock_guard lock(mutex);
        taken.push_back(w);
      }
    } catch (const InputClosed&) {
      closed = true;
    }
  });
  terminal.wait_until_idle();
  terminal.push(word(1));
  terminal.push(word(2));
  terminal.wait_until_idle();
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(taken, (std::vector<std::uint16_t>{1, 2}));
  }
  terminal.push(word(3));
  terminal.wait_until_idle();
  terminal.push(std::vector<KeyEvent>{});  // an empty script leaves the reader idle
  terminal.wait_until_idle();
  terminal.close();
  editor.join();
  // Needs no lock, as join() has ended the only other thread using `taken`.
  EXPECT_EQ(taken, (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_TRUE(closed);
  EXPECT_THROW(terminal.next_key(-1), InputClosed);
}

TEST(HeadlessTerminal, FinishAndCloseReleaseWaitUntilIdle) {
  HeadlessClock clock;
  for (bool finish : {true, false}) {
    HeadlessTerminal terminal(clock);
    std::thread waiter([&] { terminal.wait_until_idle(); });
    if (finish) {
      terminal.finish();
    } else {
      terminal.close();
    }
    waiter.join();  // would hang if neither woke it
  }
}

TEST(HeadlessTerminal, KeepsTheLastFrameAndCountsBells) {
  HeadlessClock clock;
  HeadlessTerminal terminal(clock);
  Frame frame;
  frame.cells[81] = Cell{'Q', 0x1E};
  frame.cursor_shape = CursorShape::bar;
  terminal.present(frame);
  terminal.bell();
  terminal.bell();
  const Frame shown = terminal.last_frame();
  EXPECT_EQ(shown.cells[81], (Cell{'Q', 0x1E}));
  EXPECT_EQ(shown.cursor_shape, CursorShape::bar);
  EXPECT_EQ(terminal.bell_count(), 2);
}

}  // namespace
}  // namespace host
