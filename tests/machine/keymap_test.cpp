/*
 * Feeds tables of key events to machine::map_key and compares the key word and shift flags that
 * come back with written-out values, for two machine kinds. A table row passes through event_of,
 * which makes the event, and check, which maps it and compares. Scripted events are tested apart,
 * since they carry their own word and flags past the mapping.
 */
#include "machine/keymap.hpp"

#include <gtest/gtest.h>

#include "machine/machine.hpp"

namespace {

using host::Key;
using machine::MachineKind;

// One key press and the answer expected for it. The flags are compared only when a word comes
// back, so the 0 in a row with word -1 checks nothing.
struct Row {
  Key key;
  const char* mods;  // any of "S", "C", "A"
  std::uint8_t text;
  int word;          // -1: no key word
  int flags;
};

host::KeyEvent event_of(const Row& r) {
  host::KeyEvent e;
  e.key = r.key;
  e.text = r.text;
  std::string m = r.mods;
  // Filled by position in the order S, C, A, so this depends on the member order of mods.
  e.mods = {m.find('S') != std::string::npos, m.find('C') != std::string::npos,
            m.find('A') != std::string::npos};
  return e;
}

void check(MachineKind kind, const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    auto got = machine::map_key(kind, event_of(r));
    std::string what = std::to_string(static_cast<int>(r.key)) + " " + r.mods + " '" +
                       static_cast<char>(r.text) + "'";
    // An empty result becomes -1, so one comparison covers a wrong word, a missing word and a word
    // where none was due.
    int word = got ? got->word : -1;
    EXPECT_EQ(word, r.word) << what << std::hex << " got " << word;
    if (got) {
      EXPECT_EQ(got->shift_flags, r.flags) << what;
    }
  }
}

const Key ch = Key::character;

TEST(Keymap, PcWords) {
  // The high byte is the scan code and the low byte the character: 'a' gives 0x1E61. Shift sets
  // flag 0x02, Ctrl 0x04 and Alt 0x08. A capital sets 0x02 even without a modifier, so Ctrl with
  // 'Z' gives 0x06 but Ctrl with 'c' gives 0x04.
  check(MachineKind::pc, {
      {ch, "", 'a', 0x1E61, 0},        {ch, "", 'A', 0x1E41, 0x02},
      {ch, "S", 'A', 0x1E41, 0x02},    {ch, "", '8', 0x0938, 0},
      {ch, "", '*', 0x092A, 0x02},     {ch, "", ' ', 0x3920, 0},
      {ch, "C", 'c', 0x2E03, 0x04},    {ch, "C", 'Z', 0x2C1A, 0x06},
      {ch, "C", '2', 0x0300, 0x04},    {ch, "C", '[', 0x1A1B, 0x04},
      {ch, "C", '1', -1, 0},           {ch, "A", 'x', 0x2D00, 0x08},
      {ch, "A", '1', 0x7800, 0x08},    {ch, "A", '0', 0x8100, 0x08},
      {ch, "A", ';', -1, 0},           {ch, "", 0x82, 0x0082, 0},
      {ch, "", 0x7F, 0x007F, 0},       {ch, "", 0x01, -1, 0},
      {Key::enter, "", 0, 0x1C0D, 0},  {Key::enter, "S", 0, 0x1C0D, 0x02},
      {Key::enter, "C", 0, 0x1C0A, 0x04}, {Key::enter, "A", 0, -1, 0},
      {Key::escape, "", 0, 0x011B, 0}, {Key::backspace, "", 0, 0x0E08, 0},
      {Key::backspace, "C", 0, 0x0E7F, 0x04}, {Key::tab, "", 0, 0x0F09, 0},
      {Key::tab, "S", 0, 0x0F00, 0x02},
      {Key::up, "", 0, 0x4800, 0},     {Key::up, "S", 0, 0x4800, 0x02},
      {Key::up, "C", 0, -1, 0},        {Key::up, "A", 0, -1, 0},
      {Key::left, "C", 0, 0x7300, 0x04}, {Key::right, "C", 0, 0x7400, 0x04},
      {Key::home, "C", 0, 0x7700, 0x04}, {Key::end, "", 0, 0x4F00, 0},
      {Key::page_up, "", 0, 0x4900, 0}, {Key::page_up, "C", 0, 0x8400, 0x04},
      {Key::page_down, "C", 0, 0x7600, 0x04}, {Key::insert, "", 0, 0x5200, 0},
      {Key::del, "", 0, 0x5300, 0},    {Key::del, "C", 0, -1, 0},
      {Key::f1, "", 0, 0x3B00, 0},     {Key::f10, "", 0, 0x4400, 0},
      {Key::f1, "S", 0, 0x5400, 0x02}, {Key::f10, "S", 0, 0x5D00, 0x02},
      {Key::f4, "C", 0, 0x6100, 0x04}, {Key::f4, "A", 0, 0x6B00, 0x08},
      {Key::keypad_8, "", 0, 0x4838, 0}, {Key::keypad_8, "S", 0, 0x4838, 0x02},
      {Key::keypad_7, "S", 0, 0x4737, 0x02}, {Key::keypad_dot, "S", 0, 0x532E, 0x02},
      {Key::keypad_9, "C", 0, 0x8400, 0x04}, {Key::keypad_enter, "S", 0, 0x1C0D, 0x02},
      {Key::keypad_slash, "", 0, 0x352F, 0}, {Key::none, "", 0, -1, 0},
  });
}

TEST(Keymap, Int49Words) {
  // Page Up is 0x8800 here, not 0x4900 as on pc. Shift sets 0x04, the Ctrl and Alt rows expect no
  // flag, and neither do the shifted keypad keys.
  check(MachineKind::int49, {
      {Key::page_up, "", 0, 0x8800, 0},    {Key::page_down, "", 0, 0x8900, 0},
      {Key::end, "", 0, 0x8600, 0},        {Key::end, "S", 0, 0x8600, 0x04},
      {Key::right, "A", 0, 0x8A00, 0},     {Key::left, "A", 0, 0x8B00, 0},
      {Key::del, "C", 0, 0x3800, 0},       {Key::del, "", 0, 0x5300, 0},
      {Key::home, "", 0, 0x4700, 0},       {Key::page_up, "C", 0, 0x8400, 0},
      {Key::right, "C", 0, 0x7400, 0},     {Key::enter, "S", 0, 0x1C0D, 0x04},
      {Key::keypad_8, "S", 0, 0x4838, 0},  {Key::keypad_dot, "S", 0, 0x532E, 0},
      {ch, "", 'A', 0x1E41, 0x04},         {ch, "C", 'k', 0x250B, 0},
      {Key::up, "C", 0, -1, 0},            {Key::f1, "S", 0, 0x5400, 0x04},
  });
}

TEST(Keymap, ScriptedEventsPassThrough) {
  host::KeyEvent e;
  e.key = Key::f1;  // ignored for a scripted event
  e.scripted = true;
  // Differs from the 0x3B00 of F1 on pc, so a mapping by key would show.
  e.scripted_word = 0x8500;
  e.scripted_shift = 0x03;
  for (MachineKind kind : {MachineKind::pc, MachineKind::int49}) {
    auto got = machine::map_key(kind, e);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->word, 0x8500);
    EXPECT_EQ(got->shift_flags, 0x03);
  }
}

}  // namespace
