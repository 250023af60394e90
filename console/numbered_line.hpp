// The layout of one text-window row, shared by both backends: the 5-cell number field and
// the part of the shifted text that fits, with "-" in the last column when the text reaches it.
#pragma once

#include <cstdint>

namespace console {

struct NumberedRow {
  bool number_field = false;   // write the 5 cells of the number buffer at the row's start
  int text_offset = 0;         // first character of the text to write (0-based)
  int text_count = 0;          // characters to write from text_offset; 0 writes none
};

// Fills the number buffer (when number_width is not 0) and, when the text reaches the last
// column, stores "-" into the text at that column; returns what to write. `text` holds at
// least length + 1 bytes; `number_buffer` holds 5 bytes ("    :").
inline NumberedRow lay_out_numbered_row(std::uint8_t* text, int length, int shift_steps,
                                        std::uint16_t line_number, std::uint8_t* number_buffer,
                                        int number_width) {
  NumberedRow row;
  if (number_width != 0) {
    char digits[6];
    int count = 0;
    for (unsigned n = line_number; count == 0 || n != 0; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
    for (int i = 0; i < count; ++i) number_buffer[i] = digits[count - 1 - i];
    row.number_field = true;
  }
  int remaining = length;
  for (int step = 0; step < shift_steps && remaining >= 0; ++step) {
    row.text_offset += 8;
    remaining -= 8;
  }
  if (remaining < 0) return row;
  const int visible = 79 - number_width;
  if (remaining > visible) {
    text[row.text_offset + visible] = '-';
    row.text_count = visible + 1;
  } else {
    row.text_count = remaining;
  }
  return row;
}

}  // namespace console
