// State the BIOS keeps: video mode, cursor registers, keyboard buffer, shift state.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace machine {

struct KeyStroke {
  std::uint16_t word = 0;         // scan*256 + character
  std::uint8_t shift_flags = 0;   // BIOS shift byte at the time of the key
};

constexpr int screen_cells = 80 * 25;  // both machines: 25 rows of 80 columns

struct BiosState {
  std::uint8_t video_mode = 3;
  std::uint8_t cursor_row = 0, cursor_column = 0;  // 0-based
  std::uint8_t cursor_start = 0x06, cursor_end = 0x07;  // CH, CL as last set
  std::uint8_t shift_flags = 0;   // shift state of the key last taken
  std::deque<KeyStroke> key_buffer;  // unbounded
  std::uint8_t latched_attribute = 0x0F;  // INT 49h machine
  // INT 49h machine: the attribute each cell was stored with (its screen memory holds only
  // characters), by cell index.
  std::array<std::uint8_t, screen_cells> cell_attributes{};
  bool interrupts_enabled = true;
  std::uint8_t retrace_toggle = 0;
};

}  // namespace machine

namespace machine {

struct Machine;
// Sets the BIOS state for the machine's kind and video mode (blank screen, cursor shape).
void reset_bios(Machine& m);

}  // namespace machine
