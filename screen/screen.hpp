// Screen operations and the text window. Drawing never moves the cursor; move_cursor does.
// Rows are 0..24 and columns 0..79; row 0 is the status row, rows 1..24 the text window.
#pragma once

#include <cstdint>
#include <string>

#include "core/editor.hpp"

namespace screen {

// A cursor shape as start and end scan line of the 14-line cell (the backend converts).
struct CursorShape {
  std::uint8_t start;
  std::uint8_t end;
};
inline constexpr CursorShape command_cursor{0x60, 11};  // underline
inline constexpr CursorShape change_cursor{0, 11};      // full block
inline constexpr CursorShape insert_cursor{5, 11};      // half block
inline constexpr CursorShape hidden_cursor{0x10, 0};    // full-screen lists, help, start-up

inline constexpr int screen_columns = 80;
inline constexpr int last_row = 24;

// 80 * row + column.
int cell_index(int row, int column);
// Writes `text` from (row, column) with `attribute`; nothing for an empty text; no clipping
// at the row's end (a long text runs on into the next row). Never moves the cursor.
void put_at(core::Editor& e, int row, int column, std::uint8_t attribute, const std::string& text);
void move_cursor(core::Editor& e, int row, int column);
// Blanks the whole screen; the PC build also puts the cursor at (0, 0).
void clear_screen(core::Editor& e);
// Double-line frame from (top, left) to (bottom, right), interior blank.
void draw_box(core::Editor& e, int top, int left, int bottom, int right, std::uint8_t attribute);
// One window row (1..24) showing line `line` (1-based) with `text`: number field, shift, block.
void draw_line(core::Editor& e, int row, int line, const std::string& text);
// Rows 1..24 from line `top` on, blank rows past the last line; then places the text cursor.
void draw_window(core::Editor& e, int top);
// The window from the current top line, then show_status.
void redraw_all(core::Editor& e);
// draw_status, then the cursor at the text cursor.
void show_status(core::Editor& e);
// Writes status_line on row 0 in the status attribute; the cursor is not moved.
void draw_status(core::Editor& e);
// The 80-character status line of the current state.
std::string status_line(const core::Editor& e);
// Full-screen list of the names matching `pattern` (DIR mode); waits for a key at every page
// end and after the last page. The caller sets the mode before and redraws after.
void show_directory(core::Editor& e, const std::string& pattern);

// Sets the cursor shape of the current buffer's mode (COMMAND, CHANGE, INSERT); other modes
// leave the shape as it is.
void set_mode_cursor(core::Editor& e);
void set_cursor_shape(core::Editor& e, CursorShape shape);

}  // namespace screen
