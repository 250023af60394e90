// Cursor motion commands and the shared right-step rule.
#pragma once

#include "core/editor.hpp"

namespace edit {

void line_up(core::Editor& e);          // 1
void line_down(core::Editor& e);        // 2
void page_up(core::Editor& e);          // 3
void page_down(core::Editor& e);        // 4
void column_right(core::Editor& e);     // 5
void column_left(core::Editor& e);      // 6
void line_ends(core::Editor& e);        // 16: beginning or end of line
// The end-of-line motion alone: the cursor just past the last character, with the smallest
// shift reached by advance_cursor steps. Draws nothing; the caller redraws.
void go_to_line_end(core::Editor& e);

// One step right: cursor_column + 1; when cursor_column + number_width reaches 78, shift the
// window one step and put the cursor on 70 - number_width. Draws nothing.
void advance_cursor(core::Editor& e);

// 1-based position in the current line under the cursor.
int text_position(const core::Editor& e);
// The window's top line.
int top_line(const core::Editor& e);

}  // namespace edit
