// Key numbers of the terminal encodings. Where several terminals disagree, every form that
// does not clash is accepted.
#include "host/key_tables.hpp"

namespace host::key_tables {
namespace {

// Columns: number or final byte, key, implied Shift, implied Ctrl, character (Key::character).
struct Row {
  // Holds the number before the final byte for tilde keys, or the final byte itself for the letter
  // tables, so one lookup serves both kinds.
  std::uint32_t code;
  Key key;
  // Shift that the code itself implies. The decoder ORs it with the modifier parameter, so "CSI 25
  // ~" is Shift+F3 and "CSI 25 ; 5 ~" is Ctrl+Shift+F3.
  bool shift;
  bool ctrl;
  // Read only with Key::character and 0 otherwise. finish_tilde does not pass it on, so a
  // character row works only in the letter tables.
  std::uint8_t text;
};

// Numbers without a row, such as 9 or 22, come out as Key::none with their raw bytes. With a final
// '~', 27 and 200 are handled in finish_tilde before this lookup.
constexpr Row tilde_rows[] = {
    {1, Key::home, false, false, 0},      {2, Key::insert, false, false, 0},
    {3, Key::del, false, false, 0},       {4, Key::end, false, false, 0},
    {5, Key::page_up, false, false, 0},   {6, Key::page_down, false, false, 0},
    {7, Key::home, false, false, 0},      {8, Key::end, false, false, 0},
    {11, Key::f1, false, false, 0},       {12, Key::f2, false, false, 0},
    {13, Key::f3, false, false, 0},       {14, Key::f4, false, false, 0},
    {15, Key::f5, false, false, 0},       {17, Key::f6, false, false, 0},
    {18, Key::f7, false, false, 0},       {19, Key::f8, false, false, 0},
    {20, Key::f9, false, false, 0},       {21, Key::f10, false, false, 0},
    // rxvt and the Linux console send Shift+F3..F10 as these; no PC key sends F13..F20.
    {25, Key::f3, true, false, 0},        {26, Key::f4, true, false, 0},
    {28, Key::f5, true, false, 0},        {29, Key::f6, true, false, 0},
    {31, Key::f7, true, false, 0},        {32, Key::f8, true, false, 0},
    {33, Key::f9, true, false, 0},        {34, Key::f10, true, false, 0},
};

// The decoder checks for focus and status reports (I, O, n, t, x) only after this table finds
// nothing, so a row for one of those letters would turn the report into a key press. 'R' gets here
// only once finish_csi has ruled out a cursor position report.
constexpr Row csi_letter_rows[] = {
    {'A', Key::up, false, false, 0},    {'B', Key::down, false, false, 0},
    {'C', Key::right, false, false, 0}, {'D', Key::left, false, false, 0},
    {'H', Key::home, false, false, 0},  {'F', Key::end, false, false, 0},
    {'P', Key::f1, false, false, 0},    {'Q', Key::f2, false, false, 0},
    {'R', Key::f3, false, false, 0},    {'S', Key::f4, false, false, 0},
    {'Z', Key::tab, true, false, 0},    // back-tab
    {'a', Key::up, true, false, 0},     {'b', Key::down, true, false, 0},  // rxvt Shift+arrows
    {'c', Key::right, true, false, 0},  {'d', Key::left, true, false, 0},
};

// Kept apart from the CSI letters because the same byte can differ: 'a' is Ctrl+Up here but
// Shift+Up after "CSI", and 'M' is keypad Enter here but begins a mouse report there.
constexpr Row ss3_rows[] = {
    {'A', Key::up, false, false, 0},      {'B', Key::down, false, false, 0},
    {'C', Key::right, false, false, 0},   {'D', Key::left, false, false, 0},
    {'H', Key::home, false, false, 0},    {'F', Key::end, false, false, 0},
    {'P', Key::f1, false, false, 0},      {'Q', Key::f2, false, false, 0},
    {'R', Key::f3, false, false, 0},      {'S', Key::f4, false, false, 0},
    {'a', Key::up, false, true, 0},       {'b', Key::down, false, true, 0},  // rxvt Ctrl+arrows
    {'c', Key::right, false, true, 0},    {'d', Key::left, false, true, 0},
    {'p', Key::keypad_0, false, false, 0}, {'q', Key::keypad_1, false, false, 0},
    {'r', Key::keypad_2, false, false, 0}, {'s', Key::keypad_3, false, false, 0},
    {'t', Key::keypad_4, false, false, 0}, {'u', Key::keypad_5, false, false, 0},
    {'v', Key::keypad_6, false, false, 0}, {'w', Key::keypad_7, false, false, 0},
    {'x', Key::keypad_8, false, false, 0}, {'y', Key::keypad_9, false, false, 0},
    {'n', Key::keypad_dot, false, false, 0}, {'M', Key::keypad_enter, false, false, 0},
    {'j', Key::keypad_star, false, false, 0}, {'k', Key::keypad_plus, false, false, 0},
    {'m', Key::keypad_minus, false, false, 0}, {'o', Key::keypad_slash, false, false, 0},
    {'l', Key::character, false, false, ','}, {'X', Key::character, false, false, '='},
    {'I', Key::tab, false, false, 0},
};

// Kitty keypad numbers 57399..57427 in order; columns: key, key when Shift is held.
struct KittyRow {
  // Key::none means that the number gives no key unless Shift is held.
  Key key;
  Key shifted;
  std::uint8_t text;
};
constexpr std::uint32_t kitty_first = 57399;
// A row's position is its key number, so the order matters: index 18 is 57417, Left, or keypad 4
// with Shift.
constexpr KittyRow kitty_rows[] = {
    {Key::keypad_0, Key::keypad_0, 0},       {Key::keypad_1, Key::keypad_1, 0},
    {Key::keypad_2, Key::keypad_2, 0},       {Key::keypad_3, Key::keypad_3, 0},
    {Key::keypad_4, Key::keypad_4, 0},       {Key::keypad_5, Key::keypad_5, 0},
    {Key::keypad_6, Key::keypad_6, 0},       {Key::keypad_7, Key::keypad_7, 0},
    {Key::keypad_8, Key::keypad_8, 0},       {Key::keypad_9, Key::keypad_9, 0},
    {Key::keypad_dot, Key::keypad_dot, 0},   {Key::keypad_slash, Key::keypad_slash, 0},
    {Key::keypad_star, Key::keypad_star, 0}, {Key::keypad_minus, Key::keypad_minus, 0},
    {Key::keypad_plus, Key::keypad_plus, 0}, {Key::keypad_enter, Key::keypad_enter, 0},
    {Key::character, Key::character, '='},   {Key::character, Key::character, ','},
    // NumLock off: navigation keys, the digits with Shift.
    {Key::left, Key::keypad_4, 0},           {Key::right, Key::keypad_6, 0},
    {Key::up, Key::keypad_8, 0},             {Key::down, Key::keypad_2, 0},
    {Key::page_up, Key::keypad_9, 0},        {Key::page_down, Key::keypad_3, 0},
    {Key::home, Key::keypad_7, 0},           {Key::end, Key::keypad_1, 0},
    {Key::insert, Key::keypad_0, 0},         {Key::del, Key::keypad_dot, 0},
    {Key::none, Key::keypad_5, 0},           // KP_BEGIN: nothing unless shifted
};
// Catches an added or lost row, which would shift every number after it; two swapped rows still
// pass.
static_assert(std::size(kitty_rows) == 57427 - 57399 + 1);

// The first matching row wins, so a second row with the same code would never be reached.
template <std::size_t N>
std::optional<Named> find(const Row (&rows)[N], std::uint32_t code) {
  for (const Row& r : rows) {
    if (r.code == code) return Named{r.key, r.shift, r.ctrl, r.text};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Named> tilde_key(int number, bool linux_console) {
  // 23 and 24 have no table rows, so on other terminals they stay unnamed.
  if (linux_console && number == 23) return Named{Key::f1, true, false, 0};
  if (linux_console && number == 24) return Named{Key::f2, true, false, 0};
  // A negative number would wrap to a huge code in the cast below.
  if (number < 0) return std::nullopt;
  return find(tilde_rows, static_cast<std::uint32_t>(number));
}

std::optional<Named> csi_letter_key(std::uint8_t final_byte) {
  return find(csi_letter_rows, final_byte);
}

std::optional<Named> ss3_key(std::uint8_t final_byte) { return find(ss3_rows, final_byte); }

std::optional<Named> kitty_key(std::uint32_t code, bool shift) {
  // The lower bound is tested first, so the subtraction below cannot wrap. The decoder sends the
  // whole range 57344 to 63743 here, and numbers outside the table become Key::none.
  if (code < kitty_first || code >= kitty_first + std::size(kitty_rows)) return std::nullopt;
  const KittyRow& r = kitty_rows[code - kitty_first];
  Key key = shift ? r.shifted : r.key;
  // Reached by 57427 without Shift.
  if (key == Key::none) return std::nullopt;
  // Both flags stay false because emit_code uses the modifiers it already has, so a shifted keypad
  // digit still carries Shift in its event.
  return Named{key, false, false, r.text};
}

}  // namespace host::key_tables
