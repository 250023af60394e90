// Cursor motion commands and the shared right-step rule.
#pragma once

#include "core/editor.hpp"

namespace core {

void line_up(Editor& e);          // 1
void line_down(Editor& e);        // 2
void page_up(Editor& e);          // 3
void page_down(Editor& e);        // 4
void column_right(Editor& e);     // 5
void column_left(Editor& e);      // 6
void line_ends(Editor& e);        // 16: beginning or end of line
// The end-of-line motion alone: the cursor just past the last character, with the smallest
// shift reached by advance_cursor steps. Draws nothing; the caller redraws.
void go_to_line_end(Editor& e);

// One step right: cursor_column + 1; when cursor_column + number_width reaches 78, shift the
// window one step and put the cursor on 70 - number_width. Draws nothing.
void advance_cursor(Editor& e);

// 1-based position in the current line under the cursor.
int text_position(const Editor& e);
// The window's top line.
int top_line(const Editor& e);

}  // namespace core
