// The console backend of the PC build: PC BIOS (INT 10h, 16h, 17h), text screen memory at
// B800h (B000h in video mode 7) and the MS-DOS services of the emulated machine.
#pragma once

#include "console/disk_operations.hpp"
#include "machine/machine.hpp"

namespace console::pc {

class PcConsole : public console::DosConsole {
 public:
  explicit PcConsole(machine::Machine& m) : DosConsole(m) {}

  std::uint16_t get_key() override;
  bool shift_key_down() override;
  std::uint16_t printer_status() override;
  // Result: AX after the call (function 3: DX); 0 for functions 4 and 13, which call nothing.
  std::uint16_t bios_video(std::uint16_t function, std::uint16_t al, std::uint16_t bh,
                           std::uint16_t bl, std::uint16_t ch, std::uint16_t cl,
                           std::uint16_t dh, std::uint16_t dl) override;
  void put_text(const std::uint8_t* text, std::uint16_t count, std::uint16_t cell_index,
                std::uint8_t attribute) override;
  void put_numbered_line(std::uint8_t* text, std::int16_t length, std::int16_t shift_steps,
                         std::uint16_t line_number, std::uint8_t* number_buffer,
                         std::int16_t number_width, std::uint16_t cell_index,
                         std::uint8_t attribute) override;
  void set_cursor_shape(std::uint8_t start, std::uint8_t end) override;

 private:
  void store_cells(const std::uint8_t* text, int count, int cell_index, std::uint8_t attribute);
};

// The cell attribute video mode 7 stores for `attribute`: 70h reverse when any background
// bit is set, else 0Fh bright when bit 3 is set, else 07h normal.
std::uint8_t mono_attribute(std::uint8_t attribute);

// CH and CL for INT 10h 01h from a start and end line given for the 14-line cell.
struct CursorRegisters {
  std::uint8_t ch, cl;
};
CursorRegisters convert_cursor_shape(std::uint8_t video_mode, std::uint8_t start, std::uint8_t end);

}  // namespace console::pc
