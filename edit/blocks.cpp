// Block marks and the range commands M and R.
#include "edit/blocks.hpp"

#include <string>

#include "edit/motion.hpp"
#include "edit/answers.hpp"
#include "edit/positioning.hpp"
#include "screen/line_insert.hpp"
#include "screen/messages.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace edit {
namespace {

// Asks for the range into the marks: a begin within the text, an end not below the begin
// (lowered to the last line). False when a field was left with ESC; the answers given so far
// stay in the marks.
bool ask_range(core::Editor& e, int prompt) {
  core::EditBuffer& b = e.buffer();
  screen::show_prompt(e, prompt);
  do {
    if (!read_number_into(e, prompt, 0, b.block_begin)) return false;
  } while (b.block_begin < 1 || b.block_begin > b.line_count);
  if (b.block_end == 0) b.block_end = b.block_begin;
  do {
    if (!read_number_into(e, prompt, 1, b.block_end)) return false;
  } while (b.block_end < b.block_begin);
  if (b.block_end > b.line_count) b.block_end = b.line_count;
  return true;
}

// The destination line, at most the last line, so a copy always goes in front of a line.
// Every asking offers the current line again, not the number just refused.
bool ask_destination(core::Editor& e, int& destination) {
  do {
    destination = e.buffer().current_line;
    if (!read_number_into(e, screen::prompt::move, 2, destination)) return false;
  } while (destination < 1);
  if (destination > e.buffer().line_count) destination = e.buffer().line_count;
  return true;
}

// A range B..E copied into C = E - B + 1 empty lines inserted at D.
struct Copy {
  int begin;        // B
  int end;          // E
  int destination;  // D
  int count;        // C
  // The insertion split the range: lines B..D - 1 stayed, lines D..E moved down by C.
  bool split() const { return begin < destination && destination <= end; }
};

// Where the i-th line of the range (from 0) stands after the insertion.
int source_line(const Copy& c, int i) {
  if (c.split()) {
    const int before_destination = c.destination - c.begin;
    return i < before_destination ? c.begin + i : c.destination + c.count + i - before_destination;
  }
  if (c.destination > c.end) return c.begin + i;
  return c.begin + c.count + i;
}

void copy_into_new_lines(core::Editor& e, const Copy& c) {
  for (int i = 0; i < c.count; ++i) {
    store::set_line_text(e, c.destination + i, store::line_text(e, source_line(c, i)));
  }
}

// In the split case the source is the two parts around the copy; otherwise the marks, which
// the insertion moved with the source lines, cover it.
void remove_source(core::Editor& e, const Copy& c) {
  core::EditBuffer& b = e.buffer();
  if (c.split()) {
    store::delete_lines(e, c.destination + c.count, c.end + c.count);
    store::delete_lines(e, c.begin, c.destination - 1);
  } else {
    store::delete_lines(e, b.block_begin, b.block_end);
  }
  b.block_begin = 0;
  b.block_end = 0;
}

// The cursor on the last line, column 1, as a second E in a row puts it.
void cursor_to_last_line(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  b.cursor_column = 0;
  e.window.horizontal_shift = 0;
  b.current_line = b.line_count;
  if (b.line_count < core::window_rows) {
    b.cursor_row = b.line_count;
    screen::redraw_all(e);
    return;
  }
  b.cursor_row = core::window_rows;
  screen::draw_window(e, b.line_count - (core::window_rows - 1));
  e.window.repeat_end = false;
  screen::show_status(e);
}

}  // namespace

void mark_block_begin(core::Editor& e) {
  e.buffer().block_begin = e.buffer().current_line;
  screen::draw_window(e, edit::top_line(e));
}

void mark_block_end(core::Editor& e) {
  e.buffer().block_end = e.buffer().current_line;
  screen::draw_window(e, edit::top_line(e));
}

void move_text(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  int destination = 0;
  if (!ask_range(e, screen::prompt::move) || !ask_destination(e, destination)) {
    return end_on_escape(e);
  }
  const Copy c{b.block_begin, b.block_end, destination, b.block_end - b.block_begin + 1};
  screen::insert_lines(e, c.destination, c.count);
  if (e.outcome.op_result != 0) return;
  copy_into_new_lines(e, c);
  screen::show_prompt(e, screen::prompt::remove_source);
  const std::string answer = read_answer(e, screen::prompt::remove_source, 0, "N");
  if (e.outcome.prompt_cancelled) {
    // The copy is in the text already, so the window must show it.
    screen::draw_window(e, edit::top_line(e));
    return end_on_escape(e);
  }
  if (answer == "Y") remove_source(e, c);
  screen::redraw_all(e);
}

void remove_text(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (!ask_range(e, screen::prompt::section)) return end_on_escape(e);
  const int first = b.block_begin;
  store::delete_lines(e, b.block_begin, b.block_end);
  b.block_begin = 0;
  b.block_end = 0;
  if (b.line_count == 0) {
    b.current_line = 1;
    b.cursor_row = 1;
    b.cursor_column = 0;
    screen::redraw_all(e);
    return;
  }
  b.current_line = first;
  if (first >= b.line_count) return cursor_to_last_line(e);
  b.cursor_row = choose_cursor_row(e, first);
  screen::redraw_all(e);
}

}  // namespace edit
