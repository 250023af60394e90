// Key words of the PC keyboard as INT 16h 00h delivers them. The enhanced keyboard's words
// with scan codes above 84h (F11, F12, Ctrl/Alt + grey keys) are not delivered by that
// service and are dropped; the INT 49h machine adds its dedicated keys on top.
#include "machine/keymap.hpp"

#include <string_view>

#include "machine/machine.hpp"

namespace machine {
namespace {

using host::Key;

constexpr std::uint8_t pc_shift = 0x02;   // left shift
constexpr std::uint8_t pc_ctrl = 0x04;
constexpr std::uint8_t pc_alt = 0x08;
constexpr std::uint8_t int49_shift = 0x04;  // that machine's shift bit (INT 4Ah 02h)

// Columns: key, word alone, with Shift, with Ctrl, with Alt (0: no word).
struct KeyRow {
  Key key;
  std::uint16_t normal, shift, ctrl, alt;
};
constexpr KeyRow key_rows[] = {
    {Key::enter, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {Key::escape, 0x011B, 0x011B, 0x011B, 0},
    {Key::backspace, 0x0E08, 0x0E08, 0x0E7F, 0},
    {Key::tab, 0x0F09, 0x0F00, 0, 0},
    {Key::up, 0x4800, 0x4800, 0x8D00, 0x9800},
    {Key::down, 0x5000, 0x5000, 0x9100, 0xA000},
    {Key::left, 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {Key::right, 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {Key::home, 0x4700, 0x4700, 0x7700, 0x9700},
    {Key::end, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {Key::page_up, 0x4900, 0x4900, 0x8400, 0x9900},
    {Key::page_down, 0x5100, 0x5100, 0x7600, 0xA100},
    {Key::insert, 0x5200, 0x5200, 0x9200, 0xA200},
    {Key::del, 0x5300, 0x5300, 0x9300, 0xA300},
    {Key::f1, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {Key::f2, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {Key::f3, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {Key::f4, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {Key::f5, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {Key::f6, 0x4000, 0x5900, 0x6300, 0x6D00},
    {Key::f7, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {Key::f8, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {Key::f9, 0x4300, 0x5C00, 0x6600, 0x7000},
    {Key::f10, 0x4400, 0x5D00, 0x6700, 0x7100},
    // The keypad as its digits (NumLock on); Shift gives the same digit with the shift flag,
    // which is what the editor reads as the PC's shifted keypad.
    {Key::keypad_0, 0x5230, 0x5230, 0, 0},
    {Key::keypad_1, 0x4F31, 0x4F31, 0x7500, 0},
    {Key::keypad_2, 0x5032, 0x5032, 0, 0},
    {Key::keypad_3, 0x5133, 0x5133, 0x7600, 0},
    {Key::keypad_4, 0x4B34, 0x4B34, 0x7300, 0},
    {Key::keypad_5, 0x4C35, 0x4C35, 0, 0},
    {Key::keypad_6, 0x4D36, 0x4D36, 0x7400, 0},
    {Key::keypad_7, 0x4737, 0x4737, 0x7700, 0},
    {Key::keypad_8, 0x4838, 0x4838, 0, 0},
    {Key::keypad_9, 0x4939, 0x4939, 0x8400, 0},
    {Key::keypad_dot, 0x532E, 0x532E, 0, 0},
    {Key::keypad_enter, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {Key::keypad_plus, 0x4E2B, 0x4E2B, 0, 0},
    {Key::keypad_minus, 0x4A2D, 0x4A2D, 0, 0},
    {Key::keypad_star, 0x372A, 0x372A, 0, 0},
    {Key::keypad_slash, 0x352F, 0x352F, 0, 0},
};

// US layout scan code of each ASCII character 20h..7Eh.
constexpr std::uint8_t ascii_scan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34,
    0x35,                                                                   //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,             // 0-9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                               // :;<=>?@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // A-Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                     // [\]^_`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // a-z
    0x1A, 0x2B, 0x1B, 0x29,                                                 // {|}~
};

// Ctrl with a non-letter key that has a word. Columns: character, word.
struct CtrlRow {
  std::uint8_t ch;
  std::uint16_t word;
};
constexpr CtrlRow ctrl_rows[] = {
    {'2', 0x0300}, {'@', 0x0300}, {'6', 0x071E}, {'^', 0x071E}, {'-', 0x0C1F}, {'_', 0x0C1F},
    {'[', 0x1A1B}, {']', 0x1B1D}, {'\\', 0x2B1C}, {' ', 0x3920},
};

bool is_letter(std::uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Characters typed with Shift held on a US keyboard.
bool typed_with_shift(std::uint8_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  for (char s : std::string_view("~!@#$%^&*()_+{}|:\"<>?")) {
    if (c == static_cast<std::uint8_t>(s)) return true;
  }
  return false;
}

std::uint16_t ctrl_word(std::uint8_t c) {
  if (is_letter(c)) return static_cast<std::uint16_t>(ascii_scan[c - 0x20] << 8 | (c & 0x1F));
  for (const CtrlRow& r : ctrl_rows) {
    if (r.ch == c) return r.word;
  }
  return 0;
}

std::uint16_t alt_word(std::uint8_t c) {
  if (is_letter(c)) return static_cast<std::uint16_t>(ascii_scan[c - 0x20] << 8);
  if (c >= '1' && c <= '9') return static_cast<std::uint16_t>((0x78 + c - '1') << 8);
  if (c == '0') return 0x8100;
  if (c == '-') return 0x8200;
  if (c == '=') return 0x8300;
  if (c == ' ') return 0x3920;
  return 0;
}

std::uint16_t character_word(const host::KeyEvent& e) {
  std::uint8_t c = e.text;
  if (c < 0x20) return 0;
  if (c >= 0x7F) return c;  // scan 0, as Alt + keypad digits give it on a PC
  if (e.mods.alt) return alt_word(c);
  if (e.mods.ctrl) return ctrl_word(c);
  return static_cast<std::uint16_t>(ascii_scan[c - 0x20] << 8 | c);
}

std::uint16_t pc_word(const host::KeyEvent& e) {
  if (e.key == Key::character) return character_word(e);
  for (const KeyRow& r : key_rows) {
    if (r.key != e.key) continue;
    if (e.mods.alt) return r.alt;
    if (e.mods.ctrl) return r.ctrl;
    return e.mods.shift ? r.shift : r.normal;
  }
  return 0;
}

bool shift_held(const host::KeyEvent& e) {
  return e.mods.shift || (e.key == Key::character && typed_with_shift(e.text));
}

std::optional<KeyStroke> map_pc(const host::KeyEvent& e) {
  std::uint16_t word = pc_word(e);
  bool extended = (word & 0xFF) == 0;
  if (word == 0 || (extended && (word >> 8) > 0x84)) return std::nullopt;
  std::uint8_t flags = (shift_held(e) ? pc_shift : 0) | (e.mods.ctrl ? pc_ctrl : 0) |
                       (e.mods.alt ? pc_alt : 0);
  return KeyStroke{word, flags};
}

// The INT 49h machine's dedicated keys. Columns: key, Ctrl, Alt, word (any Shift).
struct DedicatedRow {
  Key key;
  bool ctrl, alt;
  std::uint16_t word;
};
constexpr DedicatedRow int49_rows[] = {
    {Key::page_up, false, false, 0x8800}, {Key::page_down, false, false, 0x8900},
    {Key::end, false, false, 0x8600},     {Key::right, false, true, 0x8A00},
    {Key::left, false, true, 0x8B00},     {Key::del, true, false, 0x3800},
};

bool is_keypad_digit(Key k) { return k >= Key::keypad_0 && k <= Key::keypad_dot; }

std::optional<KeyStroke> map_int49(const host::KeyEvent& e) {
  for (const DedicatedRow& r : int49_rows) {
    if (r.key == e.key && r.ctrl == e.mods.ctrl && r.alt == e.mods.alt) {
      return KeyStroke{r.word, static_cast<std::uint8_t>(e.mods.shift ? int49_shift : 0)};
    }
  }
  auto pc = map_pc(e);
  if (!pc) return pc;
  // Shifted keypad digits are plain digits on this machine: it has keys of its own instead.
  bool shift = shift_held(e) && !is_keypad_digit(e.key);
  return KeyStroke{pc->word, static_cast<std::uint8_t>(shift ? int49_shift : 0)};
}

}  // namespace

std::optional<KeyStroke> map_key(MachineKind kind, const host::KeyEvent& event) {
  if (event.scripted) return KeyStroke{event.scripted_word, event.scripted_shift};
  return kind == MachineKind::int49 ? map_int49(event) : map_pc(event);
}

}  // namespace machine
