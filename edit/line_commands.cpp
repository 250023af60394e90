// Line commands: kill stack, held line, open, break, RETURN, join and zap.
#include "edit/line_commands.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "core/key_input.hpp"
#include "edit/motion.hpp"
#include "files/charset.hpp"
#include "screen/line_insert.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace edit {
namespace {

std::string current_text(const core::Editor& e) {
  return store::line_text(e, e.buffer().current_line);
}

int length_of(const std::string& text) { return static_cast<int>(text.size()); }

// Characters of the line before the cursor.
int chars_before_cursor(const core::Editor& e) { return edit::text_position(e) - 1; }

void draw_current_line(core::Editor& e, const std::string& text) {
  screen::draw_line(e, e.buffer().cursor_row, e.buffer().current_line, text);
}

core::TextCharset current_charset(const core::Editor& e) { return e.buffer().file_form.charset; }

// `text`, taken from a buffer of charset `from`, as the current buffer holds it; nothing (and
// the bell) when it holds a character this buffer cannot.
std::optional<std::string> held_here(core::Editor& e, const std::string& text, core::TextCharset from) {
  std::optional<std::string> held = files::recode_line(text, from, current_charset(e));
  if (!held) core::sound_bell(e);
  return held;
}

// Opens an empty line at the cursor's line for a text that follows; false when refused.
bool open_line_for(core::Editor& e, const std::string& text) {
  open_line(e);
  if (e.outcome.op_result != 0) return false;
  store::set_line_text(e, e.buffer().current_line, text);
  return true;
}

}  // namespace

void push_kill(core::Editor& e) {
  if (e.kills.count == kill_stack_size) {
    std::move(e.kills.stack.begin() + 2, e.kills.stack.end(), e.kills.stack.begin() + 1);
    std::move(e.kills.charsets.begin() + 2, e.kills.charsets.end(), e.kills.charsets.begin() + 1);
  } else {
    ++e.kills.count;
  }
  e.kills.stack[static_cast<std::size_t>(e.kills.count)] = current_text(e);
  e.kills.charsets[static_cast<std::size_t>(e.kills.count)] = current_charset(e);
}

// The buffer never loses its last line here: that one is emptied instead.
void kill_line(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  push_kill(e);
  if (b.current_line < b.line_count) {
    store::delete_lines(e, b.current_line, b.current_line);
  } else if (b.current_line == b.line_count) {
    store::set_line_text(e, b.current_line, "");
  }
  screen::draw_window(e, edit::top_line(e));
}

// Redraws even when the buffer is full and nothing was inserted.
void open_line(core::Editor& e) {
  screen::insert_lines(e, e.buffer().current_line, 1);
  screen::draw_window(e, edit::top_line(e));
  screen::draw_status(e);
}

// Last killed comes back first, each above the line the cursor was on. A line this buffer
// cannot hold stays on the stack.
void unkill(core::Editor& e) {
  if (e.kills.count == 0) return;
  const auto top = static_cast<std::size_t>(e.kills.count);
  std::string& entry = e.kills.stack[top];
  const std::optional<std::string> held = held_here(e, entry, e.kills.charsets[top]);
  if (!held) return;
  const std::string text = *held;
  if (!open_line_for(e, text)) return;
  entry.clear();
  --e.kills.count;
  draw_current_line(e, text);
}

void get_line(core::Editor& e) {
  e.kills.held_line = current_text(e);
  e.kills.held_charset = current_charset(e);
}

// The held line keeps its text, so it can be yanked any number of times.
void yank_line(core::Editor& e) {
  if (e.kills.held_line.empty()) return;
  const std::optional<std::string> held = held_here(e, e.kills.held_line, e.kills.held_charset);
  if (!held || !open_line_for(e, *held)) return;
  screen::redraw_all(e);
}

// Splits at the cursor; not from the window's first column, nor further right than just past
// the text's end.
void break_line(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  const std::string text = current_text(e);
  const int p = chars_before_cursor(e);
  if (b.cursor_column == 0 || p > length_of(text)) return;
  screen::insert_lines(e, b.current_line + 1, 1);
  if (e.outcome.op_result != 0) return;
  store::set_line_text(e, b.current_line + 1, text.substr(static_cast<std::size_t>(p)));
  store::set_line_text(e, b.current_line, text.substr(0, static_cast<std::size_t>(p)));
  edit::line_down(e);
  b.cursor_column = 0;
  e.window.horizontal_shift = 0;
  screen::redraw_all(e);
}

// RETURN never splits a line. On the last line it always appends one (in every mode); on any
// other line only INSERT mode opens one below.
void return_command(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  const bool was_empty = b.line_count == 0;
  if (was_empty) {
    screen::insert_lines(e, 1, 1);
    if (e.outcome.op_result != 0) return;
  }
  const bool on_last_line = b.current_line >= b.line_count;
  const bool insert = b.mode == core::Mode::insert;
  if (on_last_line || insert) {
    screen::insert_lines(e, on_last_line ? b.line_count + 1 : b.current_line + 1, 1);
    if (e.outcome.op_result != 0) {
      screen::draw_status(e);
      return;
    }
  }
  const bool shifted = e.window.horizontal_shift > 0;
  const bool redraw = (insert || shifted) && b.cursor_row != core::window_rows;
  b.cursor_column = 0;
  e.window.horizontal_shift = 0;
  if (redraw) {
    screen::draw_window(e, edit::top_line(e));
  } else if (on_last_line && b.cursor_row != core::window_rows) {
    // The rows of the lines made here showed the blank beyond the text; draw them as lines so
    // that their numbers appear while line numbers are shown.
    if (was_empty) screen::draw_line(e, b.cursor_row, b.current_line, "");
    screen::draw_line(e, b.cursor_row + 1, b.current_line + 1, "");
  }
  edit::line_down(e);
}

// Joins without putting anything between the two texts.
void append_next_line(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.current_line >= b.line_count) return;
  const std::string joined = current_text(e) + store::line_text(e, b.current_line + 1);
  if (length_of(joined) > core::max_edit_length) {
    core::sound_bell(e);
    return;
  }
  store::set_line_text(e, b.current_line, joined);
  store::delete_lines(e, b.current_line + 1, b.current_line + 1);
  screen::redraw_all(e);
}

// The removed text is not kept anywhere.
void zap_to_end_of_line(core::Editor& e) {
  const std::string text = current_text(e);
  const int p = chars_before_cursor(e);
  if (p >= length_of(text)) return;
  const std::string kept = text.substr(0, static_cast<std::size_t>(p));
  store::set_line_text(e, e.buffer().current_line, kept);
  draw_current_line(e, kept);
}

}  // namespace edit
