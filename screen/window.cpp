/*
 * Paints the current buffer's lines into rows 1 to last_row and puts the cursor back afterwards. A
 * full redraw works out the top line from the cursor's line and row, draws the rows, then the
 * status. Nothing here changes the buffer, so callers set its line, row and shift first.
 */
#include "screen/screen.hpp"

#include <cstdint>
#include <vector>

#include "store/edit_buffers.hpp"

namespace screen {
namespace {

const std::string blank_row(screen_columns, ' ');
constexpr char empty_number_field[] = "    :";

// Both ends count as inside. With both marks 0 no line matches, since lines start at 1.
bool inside_block(const core::EditBuffer& b, int line) {
  return b.block_begin <= line && line <= b.block_end;
}

int top_line(const core::EditBuffer& b) { return b.current_line - b.cursor_row + 1; }

}  // namespace

// The backend writes into the text (the "-" in the last column) and the number field, so
// both are private copies.
void draw_line(core::Editor& e, int row, int line, const std::string& text) {
  put_at(e, row, 0, e.build.text_attribute, blank_row);
  const core::EditBuffer& b = e.buffer();
  const std::uint8_t attribute = inside_block(b, line) ? e.build.block_attribute
                                                       : e.build.text_attribute;
  std::vector<std::uint8_t> copy(text.begin(), text.end());
  // The extra zero is left out of the length passed below; it also gives an empty line a byte to
  // point at.
  copy.push_back(0);
  std::uint8_t number[5];
  std::copy(empty_number_field, empty_number_field + 5, number);
  e.console.put_numbered_line(copy.data(), static_cast<std::int16_t>(text.size()),
                              static_cast<std::int16_t>(e.window.horizontal_shift),
                              static_cast<std::uint16_t>(line), number,
                              static_cast<std::int16_t>(e.window.number_width),
                              static_cast<std::uint16_t>(cell_index(row, 0)), attribute);
}

// The cursor goes to the stored cursor_row whatever `top` is, so `top` must agree with
// current_line and cursor_row.
void draw_window(core::Editor& e, int top) {
  const core::EditBuffer& b = e.buffer();
  int row = 1;
  for (; row <= last_row && top + row - 1 <= b.line_count; ++row) {
    const int line = top + row - 1;
    draw_line(e, row, line, store::line_text(e, line));
  }
  // Rows past the last line are blanked, or deleted lines would stay visible.
  for (; row <= last_row; ++row) put_at(e, row, 0, e.build.text_attribute, blank_row);
  move_cursor(e, b.cursor_row, b.cursor_column + e.window.number_width);
}

void redraw_all(core::Editor& e) {
  draw_window(e, top_line(e.buffer()));
  show_status(e);
}

void show_status(core::Editor& e) {
  draw_status(e);
  const core::EditBuffer& b = e.buffer();
  move_cursor(e, b.cursor_row, b.cursor_column + e.window.number_width);
}

}  // namespace screen
