/*
 * Formats host key events with app::key_viewer_line for the pc and int49 machines and compares the
 * shown key word and shift state with a table of expected text.
 */
#include "app/common/key_viewer.hpp"

#include <gtest/gtest.h>

namespace {

using host::Key;
using machine::MachineKind;

host::KeyEvent event(Key key, host::Modifiers mods, const std::string& raw) {
  host::KeyEvent e;
  e.key = key;
  e.mods = mods;
  e.raw = raw;
  return e;
}

// Each program shows its own machine's key words and names that machine's shift bits.
TEST(KeyViewer, ShowsTheWordsAndShiftStateOfItsMachine) {
  struct Case {
    MachineKind kind;
    host::KeyEvent event;
    const char* shown;  // what follows the host bytes column
  };
  const Case cases[] = {
      {MachineKind::pc, event(Key::page_up, {}, "\x1b[5~"), "4900h 18688   00h -"},
      {MachineKind::int49, event(Key::page_up, {}, "\x1b[5~"), "8800h 34816   00h -"},
      {MachineKind::pc, event(Key::enter, {.shift = true}, "\x1b[13;2u"), "1C0Dh  7181   02h shift"},
      {MachineKind::int49, event(Key::enter, {.shift = true}, "\x1b[13;2u"), "1C0Dh  7181   04h shift"},
      {MachineKind::pc, event(Key::del, {.ctrl = true}, "\x1b[3;5~"), "no key word (this keyboard has none)"},
      {MachineKind::int49, event(Key::del, {.ctrl = true}, "\x1b[3;5~"), "3800h 14336   00h -"},
  };
  for (const Case& c : cases) {
    const std::string line = app::key_viewer_line(c.kind, c.event);
    // The first 32 characters hold the host bytes, so the comparison starts behind them; substr
    // throws if the line is shorter than that. The failure message drops the first raw byte, ESC,
    // to stay printable.
    EXPECT_EQ(line.substr(32), c.shown) << c.event.raw.substr(1);
  }
}

}  // namespace
