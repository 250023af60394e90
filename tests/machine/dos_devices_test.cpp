/*
 * Drives the DOS calls for console, printer, clock and keyboard against headless host objects, and
 * checks the effect on those objects or the value returned. The fixture hands its terminal, clock
 * and printer to the machine as ports, so a test can push a key or advance time from the host side
 * and see it through DOS.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "host/headless.hpp"
#include "machine/keyboard.hpp"
#include "tests/machine/dos_fixture.hpp"

namespace {

namespace dos = machine::dos;

struct DevicesTest : ::testing::Test {
  dos_testing::TempDir root;
  host::HeadlessClock clock;
  host::HeadlessTerminal terminal{clock};
  host::MemoryPrinter printer;
  // Declared last so that it is destroyed first, while the ports it points to still exist.
  std::unique_ptr<machine::Machine> m;
  void SetUp() override {
    machine::MachineConfig config;
    config.drives.push_back({'C', root.path().string()});
    m = machine::make_machine(config, {&terminal, &clock, &printer});
  }
};

TEST_F(DevicesTest, BellAndPrinterJobs) {
  dos::console_output(*m, 'A');
  dos::console_output(*m, 7);
  EXPECT_EQ(terminal.bell_count(), 1);

  for (char c : std::string("AB\r\n\f\r\n")) dos::printer_output(*m, static_cast<std::uint8_t>(c));
  EXPECT_EQ(printer.printed, "AB\r\n\f\r\n");
  EXPECT_EQ(printer.jobs, 1);  // a section ends after the form feed's line
  for (char c : std::string("\fC")) dos::printer_output(*m, static_cast<std::uint8_t>(c));
  EXPECT_EQ(printer.jobs, 2);  // a form feed followed by text ends its job before the text
  m->ports.printer = nullptr;
  dos::printer_output(*m, 'X');  // no printer: nothing happens
  EXPECT_EQ(printer.printed, "AB\r\n\f\r\n\fC");
}

TEST_F(DevicesTest, ClockMovesInTimerTicks) {
  std::set<int> seen;
  for (int i = 0; i < 100; ++i, clock.advance_ms(10)) {
    machine::DosTime t = dos::time_of_day(*m);
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    seen.insert(t.hundredths);
  }
  // The samples cover 0 to 990 ms. At about 54.9 ms a tick that is 18 steps, so 18 or 19 different
  // values appear depending on where the first tick falls.
  EXPECT_GE(seen.size(), 18u);
  EXPECT_LE(seen.size(), 19u);
  for (auto it = std::next(seen.begin()); it != seen.end(); ++it)
    EXPECT_TRUE(*it - *std::prev(it) == 5 || *it - *std::prev(it) == 6) << *it;
}

TEST_F(DevicesTest, KeyTestLeavesTheKeyWaiting) {
  EXPECT_FALSE(dos::key_available(*m));
  host::KeyEvent key;
  key.scripted = true;
  key.scripted_word = 0x1E61;
  terminal.push(key);
  // Asked twice because a test that consumed the key would answer false the second time.
  EXPECT_TRUE(dos::key_available(*m));
  EXPECT_TRUE(dos::key_available(*m));
  EXPECT_EQ(machine::take_key(*m).word, 0x1E61);
}

TEST(MakeMachine, RefusesAMissingDriveDirectory) {
  dos_testing::TempDir root;
  machine::MachineConfig config;
  config.drives.push_back({'C', root.path().string()});
  // C: is valid, so the missing directory of D: alone must refuse the whole machine.
  config.drives.push_back({'D', (root.path() / "gone").string()});
  EXPECT_THROW(machine::make_machine(config, {}), std::runtime_error);
}

}  // namespace
