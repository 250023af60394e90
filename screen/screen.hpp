// Screen operations and the text window. Drawing never moves the cursor; move_cursor does.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace screen {

int cell_index(int row, int column);
// Writes `text` from (row, column) with `attribute`; nothing for an empty text; no clipping.
void put_at(core::Editor& e, int row, int column, std::uint8_t attribute, const std::string& text);
void move_cursor(core::Editor& e, int row, int column);
void clear_screen(core::Editor& e);
void draw_box(core::Editor& e, int top, int left, int bottom, int right, std::uint8_t attribute);
void draw_line(core::Editor& e, int row, int line, const std::string& text);
void draw_window(core::Editor& e, int top);
void redraw_all(core::Editor& e);
void show_status(core::Editor& e);
void draw_status(core::Editor& e);
// The 80-character status line of the current state.
std::string status_line(const core::Editor& e);
// Full-screen list of the names matching `pattern` (DIR mode).
void show_directory(core::Editor& e, const std::string& pattern);

// Sets the cursor shape of the current buffer's mode (COMMAND, CHANGE, INSERT).
void set_mode_cursor(core::Editor& e);

}  // namespace screen
