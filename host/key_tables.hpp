// The tables behind the key decoder: which key a sequence's number or final byte names.
#pragma once

#include <cstdint>
#include <optional>

#include "host/ports.hpp"

namespace host::key_tables {

struct Named {
  Key key = Key::none;
  bool shift = false;  // the sequence itself means Shift (rxvt / Linux console Shift+F-keys)
  bool ctrl = false;   // the sequence itself means Ctrl (rxvt Ctrl+arrows)
  std::uint8_t text = 0;  // for Key::character
};

// "CSI n ~": editing and function keys. F11, F12 and unknown numbers give nothing.
std::optional<Named> tilde_key(int number, bool linux_console);
// "CSI [1;m] X" with a letter final: arrows, Home, End, F1-F4, rxvt Shift+arrows.
std::optional<Named> csi_letter_key(std::uint8_t final_byte);
// "ESC O X": cursor keys, F1-F4, rxvt Ctrl+arrows, the application keypad.
std::optional<Named> ss3_key(std::uint8_t final_byte);
// Kitty's private-use key numbers (57344 and up): the keypad; other keys give nothing.
// With Shift the keypad's navigation keys are its digits, as on a PC with NumLock off.
std::optional<Named> kitty_key(std::uint32_t code, bool shift);

}  // namespace host::key_tables
