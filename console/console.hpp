// The console backend: the eleven operations through which the editor touches the machine's
// keyboard, screen, printer, disks and directories. One implementation per machine.
#pragma once

#include <cstdint>
#include <string>

#include "machine/dos.hpp"

namespace console {

class Console {
 public:
  virtual ~Console() = default;

  // Waits for a key; scan code * 256 + character code (0 for an extended key).
  virtual std::uint16_t get_key() = 0;
  // Whether a shift key is down (for the key last taken).
  virtual bool shift_key_down() = 0;
  // 0 = ready; above 0 = the error bits the build tests, times 256.
  virtual std::uint16_t printer_status() = 0;
  // Loads registers from the arguments by the function's layout and calls the video BIOS.
  virtual std::uint16_t bios_video(std::uint16_t function, std::uint16_t al, std::uint16_t bh,
                                   std::uint16_t bl, std::uint16_t ch, std::uint16_t cl,
                                   std::uint16_t dh, std::uint16_t dl) = 0;
  // Stores `count` (>= 1) characters with `attribute` from `cell_index` on. No cursor move,
  // no bounds check: callers keep cell_index + count within 2000.
  virtual void put_text(const std::uint8_t* text, std::uint16_t count, std::uint16_t cell_index,
                        std::uint8_t attribute) = 0;
  // Draws one text-window row: number field (when number_width is not 0), the text shifted by
  // shift_steps * 8, "-" in the last column when the text reaches it. Writes into `text`
  // (at least length + 1 bytes) and `number_buffer` (5 bytes, "    :").
  virtual void put_numbered_line(std::uint8_t* text, std::int16_t length, std::int16_t shift_steps,
                                 std::uint16_t line_number, std::uint8_t* number_buffer,
                                 std::int16_t number_width, std::uint16_t cell_index,
                                 std::uint8_t attribute) = 0;
  // Start and end scan line for the 14-line cell; converted where the machine needs it.
  virtual void set_cursor_shape(std::uint8_t start, std::uint8_t end) = 0;
  // Drive 99: returns the current drive (0 = A). Otherwise selects it; returns the drive count.
  virtual std::int16_t select_disk(std::int16_t drive) = 0;
  // get_flag 0: change to `path_buffer`. Otherwise: read the directory of `drive`
  // (0 = current, 1 = A) into `path_buffer`, without drive and leading "\".
  // 0 or the DOS error code.
  virtual std::int16_t change_or_get_directory(std::string& path_buffer, std::int16_t drive,
                                               std::int16_t get_flag) = 0;
  // 0 = an entry stands in `record`, else the DOS error code.
  virtual std::int16_t find_first(const std::string& pattern, std::uint16_t attribute_mask,
                                  machine::SearchRecord& record) = 0;
  virtual std::int16_t find_next(machine::SearchRecord& record) = 0;
};

}  // namespace console
