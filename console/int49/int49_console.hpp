// The console backend of the INT 49h build: INT 49h video, INT 4Ah keyboard, INT 4Bh printer,
// text screen memory at DE00h with one byte per cell, and the MS-DOS services of the machine.
#pragma once

#include "console/disk_operations.hpp"
#include "machine/machine.hpp"

namespace console::int49 {

class Int49Console : public console::DosConsole {
 public:
  explicit Int49Console(machine::Machine& m) : DosConsole(m) {}

  std::uint16_t get_key() override;
  bool shift_key_down() override;
  std::uint16_t printer_status() override;
  // Returns 0: no register value comes back. Functions 0, 4, 5, 11, 12, 13 and 15 call nothing.
  std::uint16_t bios_video(std::uint16_t function, std::uint16_t al, std::uint16_t bh,
                           std::uint16_t bl, std::uint16_t ch, std::uint16_t cl,
                           std::uint16_t dh, std::uint16_t dl) override;
  // Leaves the BIOS attribute at the plain 0Fh.
  void put_text(const std::uint8_t* text, std::uint16_t count, std::uint16_t cell_index,
                std::uint8_t attribute) override;
  // Leaves the BIOS attribute at the row's attribute.
  void put_numbered_line(std::uint8_t* text, std::int16_t length, std::int16_t shift_steps,
                         std::uint16_t line_number, std::uint8_t* number_buffer,
                         std::int16_t number_width, std::uint16_t cell_index,
                         std::uint8_t attribute) override;
  // Passes start and end to INT 49h 01h unchanged.
  void set_cursor_shape(std::uint8_t start, std::uint8_t end) override;

 private:
  void store_cells(const std::uint8_t* text, int count, int cell_index, std::uint8_t attribute);
};

}  // namespace console::int49
