/*
 * Carries out drawing on the console: text goes out through put_text as a start cell and a count,
 * while cursor moves and clearing go through bios_video. put_at limits text to the screen, and
 * draw_box builds on it row by row. A build setting chooses how the screen is cleared, and the
 * buffer's mode chooses the cursor shape.
 */
#include "screen/screen.hpp"

#include <algorithm>

namespace screen {
namespace {

// 25 rows of 80 columns.
constexpr int screen_cells = 2000;
constexpr std::uint16_t set_cursor_position = 0x02;
constexpr std::uint16_t scroll_down = 0x07;
constexpr std::uint16_t clear_int49_screen = 0x13;
constexpr std::uint8_t blank_attribute = 0x07;

// Double-line frame characters in code page 437.
constexpr char top_left = '\xC9', top_right = '\xBB', bottom_left = '\xC8', bottom_right = '\xBC';
constexpr char horizontal = '\xCD', vertical = '\xBA';

}  // namespace

int cell_index(int row, int column) { return screen_columns * row + column; }

// A text may run on past its row; it is only cut at the end of the screen, which the backend
// does not check.
void put_at(core::Editor& e, int row, int column, std::uint8_t attribute, const std::string& text) {
  const int cell = cell_index(row, column);
  // At row 24, column 70 the cell is 1990, so at most 10 characters are written. A start past the
  // end gives a negative count, which the next test drops before the casts to unsigned.
  const int count = std::min<int>(static_cast<int>(text.size()), screen_cells - cell);
  if (count <= 0 || cell < 0) return;
  e.console.put_text(reinterpret_cast<const std::uint8_t*>(text.data()),
                     static_cast<std::uint16_t>(count), static_cast<std::uint16_t>(cell), attribute);
}

void move_cursor(core::Editor& e, int row, int column) {
  e.console.bios_video(set_cursor_position, 0, 0, 0, 0, 0, static_cast<std::uint16_t>(row),
                       static_cast<std::uint16_t>(column));
}

void clear_screen(core::Editor& e) {
  if (!e.build.clear_screen_by_scroll) {
    e.console.bios_video(clear_int49_screen, 0, 0, 0, 0, 0, 0, 0);
    return;
  }
  e.console.bios_video(scroll_down, 0, blank_attribute, 0, 0, 0, last_row, screen_columns - 1);
  // The scroll call is given no cursor position, so the cursor is sent home separately.
  move_cursor(e, 0, 0);
}

void draw_box(core::Editor& e, int top, int left, int bottom, int right, std::uint8_t attribute) {
  // Needs right greater than left, as a negative width would become a huge size. Columns 10 and 20
  // leave 9 cells inside.
  const std::size_t inner = static_cast<std::size_t>(right - left - 1);
  put_at(e, top, left, attribute, top_left + std::string(inner, horizontal) + top_right);
  const std::string middle = vertical + std::string(inner, ' ') + vertical;
  for (int row = top + 1; row < bottom; ++row) put_at(e, row, left, attribute, middle);
  put_at(e, bottom, left, attribute, bottom_left + std::string(inner, horizontal) + bottom_right);
}

void set_cursor_shape(core::Editor& e, CursorShape shape) {
  e.console.set_cursor_shape(shape.start, shape.end);
}

void set_mode_cursor(core::Editor& e) {
  switch (e.buffer().mode) {
    case core::Mode::command: set_cursor_shape(e, command_cursor); break;
    case core::Mode::change: set_cursor_shape(e, change_cursor); break;
    case core::Mode::insert: set_cursor_shape(e, insert_cursor); break;
    default: break;
  }
}

}  // namespace screen
