// The PC BIOS of the emulated machine: INT 10h video, INT 16h keyboard, INT 17h printer,
// the CRT status port and the CLI/STI pair the console backend brackets cell stores with.
#pragma once

#include <cstdint>
#include <optional>

namespace machine {

struct Machine;

namespace pc_bios {

struct VideoModeInfo {
  std::uint8_t mode = 3;     // 3 = 80x25 colour (B800h), 7 = monochrome (B000h)
  std::uint8_t columns = 80;
  std::uint8_t page = 0;
};

void set_cursor_type(Machine& m, std::uint8_t ch, std::uint8_t cl);                  // 10h 01h
void set_cursor_position(Machine& m, std::uint8_t page, std::uint8_t row, std::uint8_t column);  // 10h 02h
std::uint16_t get_cursor_position(Machine& m, std::uint8_t page);  // 10h 03h: DX = row*256+column
// 10h 07h: scroll the window down by `lines` (0 blanks it), new lines in `attribute`.
void scroll_down(Machine& m, std::uint8_t lines, std::uint8_t attribute, std::uint8_t top,
                 std::uint8_t left, std::uint8_t bottom, std::uint8_t right);
VideoModeInfo get_video_mode(const Machine& m);  // 10h 0Fh

std::uint16_t read_key(Machine& m);                 // 16h 00h: waits; scan*256 + character
std::optional<std::uint16_t> peek_key(Machine& m);  // 16h 01h: the next word, left in the buffer
std::uint8_t shift_flags(Machine& m);               // 16h 02h: bit 0 right, bit 1 left shift...

std::uint8_t printer_status(Machine& m, std::uint16_t printer);  // 17h 02h: AH

std::uint8_t read_port(Machine& m, std::uint16_t port);  // IN; 3DAh bit 0 reads 1 (retrace)
void disable_interrupts(Machine& m);                     // CLI
void enable_interrupts(Machine& m);                      // STI

}  // namespace pc_bios
}  // namespace machine
