/*
 * Checks that core::wait_seconds ends when its time is up, also past midnight, or as soon as a key
 * is waiting. Both tests run a real PC console on a headless machine and measure the wait by the
 * DOS time before and after it.
 */
#include <gtest/gtest.h>

#include "console/pc/pc_build_values.hpp"
#include "console/pc/pc_console.hpp"
#include "core/key_input.hpp"
#include "host/headless.hpp"
#include "machine/dos.hpp"
#include "machine/machine.hpp"

namespace {

// A machine on the headless host, driven from the test's own thread: waits for events end at
// once and move the virtual clock on.
struct WaitingMachine {
  WaitingMachine() {
    machine::MachineConfig config;
    config.drives = {{'C', "/tmp"}};
    machine = machine::make_machine(config, {&terminal, &clock, nullptr});
  }
  // Must come before terminal, which is built on it, and before machine, which is given pointers
  // to both.
  host::HeadlessClock clock;
  host::HeadlessTerminal terminal{clock};
  std::unique_ptr<machine::Machine> machine;
};

int seconds_of(const machine::DosTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

TEST(WaitSeconds, EndsAfterTheTimeAlsoAcrossMidnight) {
  for (int start_second : {12 * 3600, 24 * 3600 - 1}) {
    WaitingMachine w;
    // The virtual clock starts at noon, so the second case moves it on by 43199 seconds to
    // 23:59:59.
    w.clock.advance_ms(static_cast<std::uint64_t>(start_second - 12 * 3600) * 1000);
    console::pc::PcConsole console(*w.machine);
    core::Editor e(*w.machine, console, console::pc::build_values());
    const int before = seconds_of(machine::dos::time_of_day(*w.machine));
    core::wait_seconds(e, 2);
    // A day is added before the remainder is taken: from 86399 to 1 is -86398 + 86400 = 2.
    const int waited = (seconds_of(machine::dos::time_of_day(*w.machine)) - before + 86400) % 86400;
    EXPECT_GE(waited, 2) << start_second;
    EXPECT_LE(waited, 3) << start_second;
  }
}

TEST(WaitSeconds, AWaitingKeyEndsItAndStaysUnread) {
  WaitingMachine w;
  console::pc::PcConsole console(*w.machine);
  core::Editor e(*w.machine, console, console::pc::build_values());
  host::KeyEvent key;
  key.scripted = true;
  key.scripted_word = 0x1E61;
  w.terminal.push(key);
  const int before = seconds_of(machine::dos::time_of_day(*w.machine));
  core::wait_seconds(e, 2);
  EXPECT_EQ(seconds_of(machine::dos::time_of_day(*w.machine)), before);
  EXPECT_TRUE(core::key_waiting(e));
  EXPECT_EQ(console.get_key(), 0x1E61);
}

}  // namespace
