// Screen and file positioning: B and E in two steps, J, ^W, and the row for a target line.
#include "edit/positioning.hpp"

#include <string>

#include "edit/motion.hpp"
#include "screen/messages.hpp"
#include "screen/prompt_input.hpp"
#include "screen/screen.hpp"

namespace edit {
namespace {

constexpr int rows = core::window_rows;

// The last line on the bottom row.
void last_line_to_bottom(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  b.current_line = b.line_count;
  b.cursor_row = rows;
  screen::draw_window(e, b.line_count - (rows - 1));
  e.window.repeat_end = false;
}

}  // namespace

// Near the start the window begins at line 1; near the end the last line stands on the bottom
// row; elsewhere the target takes the cursor's present row.
int choose_cursor_row(const core::Editor& e, int line) {
  if (line <= rows) return line;
  if (e.buffer().line_count - line < rows) return line - e.buffer().line_count + rows;
  return e.buffer().cursor_row;
}

// First press: the window's top line; a press straight after it: line 1.
void beginning_of_screen_file(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  b.cursor_column = 0;
  if (e.window.horizontal_shift > 0) {
    e.window.horizontal_shift = 0;
    screen::draw_window(e, edit::top_line(e));
  }
  if (b.current_line == 1) {
    screen::show_status(e);
    return;
  }
  const bool to_first_line = e.window.repeat_beginning;
  b.current_line = to_first_line ? 1 : edit::top_line(e);
  b.cursor_row = 1;
  e.window.repeat_beginning = true;
  if (to_first_line) screen::draw_window(e, 1);
  screen::show_status(e);
}

// First press: the window's bottom row; a press straight after it (or when the last line is
// already above the bottom row): the last line, on the bottom row.
void end_of_screen_file(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.current_line >= b.line_count) return;
  const int old_top = edit::top_line(e);
  const bool was_shifted = e.window.horizontal_shift > 0;
  b.cursor_column = 0;
  e.window.horizontal_shift = 0;
  if (b.line_count >= rows && (b.line_count < old_top + rows - 1 || e.window.repeat_end)) {
    last_line_to_bottom(e);
  } else {
    if (b.line_count < rows) {
      b.current_line = b.line_count;
      b.cursor_row = b.line_count;
    } else {
      b.current_line = old_top + rows - 1;
      b.cursor_row = rows;
      e.window.repeat_end = true;
    }
    if (edit::top_line(e) != old_top || was_shifted) screen::draw_window(e, edit::top_line(e));
  }
  screen::show_status(e);
}

void jump_to_line(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  screen::show_prompt(e, screen::prompt::line);
  const std::string answer =
      screen::read_prompt_field(e, screen::prompt::line, 0, std::to_string(e.window.jump_target));
  if (e.outcome.prompt_cancelled) {
    b.mode = core::Mode::command;
    screen::set_mode_cursor(e);
    screen::show_status(e);
    return;
  }
  e.window.jump_target = screen::field_number(answer);
  const int target = e.window.jump_target == 0 ? 1 : e.window.jump_target;
  if (target >= b.line_count) {
    // E does nothing on the last line; the status line must still replace the prompt.
    const bool moves = b.current_line < b.line_count;
    e.window.repeat_end = true;
    end_of_screen_file(e);
    if (!moves) screen::show_status(e);
    return;
  }
  b.cursor_row = choose_cursor_row(e, target);
  b.current_line = target;
  screen::redraw_all(e);
}

// A deep path runs the message on into row 1; then the window is drawn again over it.
void show_memory_disk_path(core::Editor& e) {
  screen::show_message(e, screen::message::memory_disk_path);
  const std::size_t end =
      static_cast<std::size_t>(screen::message_column(screen::message::memory_disk_path)) +
      screen::message_text(e, screen::message::memory_disk_path).size();
  e.console.get_key();
  if (end > static_cast<std::size_t>(screen::screen_columns)) screen::redraw_all(e);
  else screen::show_status(e);
}

}  // namespace edit
