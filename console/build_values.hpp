// The values in which the two builds differ, as one record handed to the editor at start.
#pragma once

#include <cstdint>
#include <span>

namespace console {

enum class KeySideEffect : std::uint8_t {
  none,
  force_shift_held,    // Ctrl-Right: shift_held set
  cursor_column_one,   // Ctrl-Left: cursor_column of the current buffer = 1
};

// One row of the extended-key table: scan codes first..last carry command `key_code`.
struct ExtendedKey {
  std::uint8_t first_scan;
  std::uint8_t last_scan;
  std::uint8_t key_code;
  KeySideEffect effect;
};

// A character that is a command while a shift key is held (the numeric keypad's digits).
struct ShiftedKey {
  std::uint8_t character;
  std::uint8_t key_code;
};

struct BuildValues {
  const char* program_name;   // "merivex-pc"
  const char* version_text;   // sign-on banner row 2
  std::uint8_t status_attribute;
  std::uint8_t list_attribute;
  std::uint8_t block_attribute;
  std::uint8_t text_attribute;
  std::uint8_t alert_attribute;
  int column_field_width;     // status line column number field
  const char* before_mode;    // the text between the column field and the mode name
  std::span<const ExtendedKey> extended_keys;  // tested in this order
  std::span<const ShiftedKey> shifted_keys;    // tested in this order
  bool clear_screen_by_scroll;  // true: INT 10h 07h then cursor home; false: INT 49h 13h only
};

}  // namespace console
