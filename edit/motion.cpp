// Cursor motion: by line, by page, by column and to the ends of the line.
#include "edit/motion.hpp"

#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace edit {
namespace {

constexpr int right_edge = 78;   // screen column whose reaching shifts the window
constexpr int shift_step = 8;    // columns per horizontal_shift step
constexpr int page_rows = 24;
constexpr int page_up_from_top_below = 48;  // below this line Page up goes to the text's start

int screen_column(const core::Editor& e) {
  return e.buffer().cursor_column + e.window.number_width;
}

void place_cursor(core::Editor& e) {
  screen::move_cursor(e, e.buffer().cursor_row, screen_column(e));
}

// One shift step to the right at an unchanged text position. At the edge itself this puts the
// cursor on 70 - number_width; further right (line numbers switched on near the edge) it
// brings the cursor back inside the window instead of letting it run off the screen.
void shift_right_one_step(core::Editor& e) {
  ++e.window.horizontal_shift;
  e.buffer().cursor_column -= shift_step;
}

}  // namespace

int text_position(const core::Editor& e) {
  return e.buffer().cursor_column + shift_step * e.window.horizontal_shift + 1;
}

int top_line(const core::Editor& e) { return e.buffer().current_line - e.buffer().cursor_row + 1; }

void line_up(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.current_line <= 1) return;
  --b.current_line;
  screen::draw_status(e);
  if (b.cursor_row == 1) {
    screen::draw_window(e, b.current_line);
    return;
  }
  --b.cursor_row;
  place_cursor(e);
}

void line_down(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.current_line >= b.line_count) return;
  ++b.current_line;
  screen::draw_status(e);
  if (b.cursor_row == core::window_rows) {
    screen::draw_window(e, b.current_line - (core::window_rows - 1));
    return;
  }
  ++b.cursor_row;
  place_cursor(e);
}

// Near the start the window goes to line 1 with the cursor on its row; further down it moves
// up a whole page.
void page_up(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.current_line - b.cursor_row < 1) return;
  if (b.current_line < page_up_from_top_below) b.current_line = b.cursor_row;
  else b.current_line -= page_rows;
  screen::redraw_all(e);
}

// A whole page while one fits; otherwise the last line goes to the bottom row.
void page_down(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.current_line - b.cursor_row + page_rows >= b.line_count) return;
  if (b.current_line + page_rows < b.line_count) {
    b.current_line += page_rows;
  } else {
    b.current_line = b.line_count;
    b.cursor_row = core::window_rows;
  }
  screen::redraw_all(e);
}

// The shift happens before the step, so the cursor lands on screen column 71.
void column_right(core::Editor& e) {
  if (screen_column(e) >= right_edge) {
    shift_right_one_step(e);
    screen::draw_window(e, top_line(e));
  }
  ++e.buffer().cursor_column;
  screen::show_status(e);
}

void column_left(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.cursor_column <= 0 && e.window.horizontal_shift == 0) return;
  if (b.cursor_column <= 0) {
    --e.window.horizontal_shift;
    b.cursor_column = shift_step;
    screen::draw_window(e, top_line(e));
  }
  --b.cursor_column;
  screen::show_status(e);
}

// The shift happens after the step, so the cursor lands on screen column 70.
void advance_cursor(core::Editor& e) {
  ++e.buffer().cursor_column;
  if (screen_column(e) >= right_edge) shift_right_one_step(e);
}

void go_to_line_end(core::Editor& e) {
  const int length = static_cast<int>(store::line_text(e, e.buffer().current_line).size());
  e.buffer().cursor_column = 0;
  e.window.horizontal_shift = 0;
  while (text_position(e) <= length) advance_cursor(e);
}

// ^J alternates: from column 0 (or with shift held) to the end, otherwise to the beginning.
void line_ends(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  const int old_shift = e.window.horizontal_shift;
  if (b.cursor_column == 0 || e.keys.shift_held) {
    go_to_line_end(e);
  } else {
    b.cursor_column = 0;
    e.window.horizontal_shift = 0;
  }
  if (e.window.horizontal_shift != old_shift) screen::draw_window(e, top_line(e));
  screen::show_status(e);
}

}  // namespace edit
