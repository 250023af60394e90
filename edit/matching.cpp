// Showing the partner of the bracket under the cursor (^K, and after typing with ^P on).
#include "edit/matching.hpp"

#include <algorithm>
#include <string>

#include "core/key_input.hpp"
#include "edit/motion.hpp"
#include "screen/messages.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace edit {
namespace {

// bracket, partner, direction (+1 scans forwards)
struct BracketPair {
  char bracket;
  char partner;
  int direction;
};

constexpr BracketPair bracket_pairs[] = {
    {'(', ')', +1}, {'{', '}', +1}, {'[', ']', +1},
    {')', '(', -1}, {'}', '{', -1}, {']', '[', -1},
};

const BracketPair* pair_of(char c) {
  for (const auto& p : bracket_pairs) {
    if (p.bracket == c) return &p;
  }
  return nullptr;
}

struct Found {
  bool found = false;
  bool interrupted = false;
  int line = 0;
  int column = 0;  // 1-based
  int row = 0;     // scan row, may lie outside 1..24
};

// Counts the bracket and its partner along one line from `start` (1-based) in the pair's
// direction; returns the column where depth comes back to 0, or 0.
int scan_line(const std::string& text, int start, const BracketPair& p, int& depth) {
  const int length = static_cast<int>(text.size());
  for (int c = start; c >= 1 && c <= length; c += p.direction) {
    const char ch = text[static_cast<std::size_t>(c - 1)];
    if (ch == p.bracket) ++depth;
    else if (ch == p.partner && --depth == 0) return c;
  }
  return 0;
}

// Scans line by line; a waiting key after any line (the partner's too) cuts the scan short.
Found scan(core::Editor& e, const BracketPair& p, int start_column) {
  Found f;
  int depth = 0;
  int line = e.buffer().current_line;
  int row = e.buffer().cursor_row;
  int column = start_column;
  while (line >= 1 && line <= e.buffer().line_count) {
    const std::string text = store::line_text(e, line);
    if (column == 0) column = p.direction > 0 ? 1 : static_cast<int>(text.size());
    const int hit = scan_line(text, column, p, depth);
    if (core::key_waiting(e)) {
      f.interrupted = true;
      return f;
    }
    if (hit > 0) return Found{true, false, line, hit, row};
    line += p.direction;
    row += p.direction;
    column = 0;
  }
  return f;
}

struct WindowPlace {
  int column = 0;
  int shift = 0;
};

// The window column and shift that show text column c, by the right-step rule.
WindowPlace place_of(const core::Editor& e, int c) {
  WindowPlace w;
  for (int i = 1; i < c; ++i) {
    ++w.column;
    if (w.column + e.window.number_width == 78) {
      ++w.shift;
      w.column = 70 - e.window.number_width;
    }
  }
  return w;
}

// Shows the partner for `seconds` with current_line and cursor_column standing on it.
void show_for(core::Editor& e, const Found& f, const WindowPlace& w, int seconds) {
  core::EditBuffer& b = e.buffer();
  const int own_line = b.current_line;
  const int own_column = b.cursor_column;
  b.current_line = f.line;
  b.cursor_column = w.column;
  screen::draw_status(e);
  core::wait_seconds(e, seconds);
  b.current_line = own_line;
  b.cursor_column = own_column;
}

void show_partner(core::Editor& e, const Found& f, int seconds) {
  core::EditBuffer& b = e.buffer();
  const WindowPlace w = place_of(e, f.column);
  const bool on_screen_row = f.row >= 1 && f.row <= core::window_rows;
  if (w.shift == e.window.horizontal_shift && on_screen_row) {
    screen::move_cursor(e, f.row, w.column + e.window.number_width);
    show_for(e, f, w, seconds);
    screen::show_status(e);
    return;
  }
  const int own_shift = e.window.horizontal_shift;
  e.window.horizontal_shift = w.shift;
  if (on_screen_row) {
    screen::draw_window(e, edit::top_line(e));
    screen::move_cursor(e, f.row, w.column + e.window.number_width);
  } else {
    // The partner's line goes on the cursor's row; one nearer the start than that row can
    // only stand on its own row of a window from line 1.
    const int top = std::max(1, f.line - b.cursor_row + 1);
    screen::draw_window(e, top);
    screen::move_cursor(e, f.line - top + 1, w.column + e.window.number_width);
  }
  show_for(e, f, w, seconds);
  e.window.horizontal_shift = own_shift;
  screen::redraw_all(e);
}

}  // namespace

void kiss(core::Editor& e, int seconds) {
  if (e.buffer().line_count == 0) return;
  const int q = edit::text_position(e);
  const std::string text = store::line_text(e, e.buffer().current_line);
  if (q > static_cast<int>(text.size())) return;
  const BracketPair* p = pair_of(text[static_cast<std::size_t>(q - 1)]);
  if (p == nullptr) return;
  screen::show_message(e, screen::message::matching);
  const Found f = scan(e, *p, q);
  if (!f.found) {
    screen::show_status(e);
    return;
  }
  show_partner(e, f, seconds);
}

void kiss_command(core::Editor& e) { kiss(e, 2); }

void parenthesis_switch_command(core::Editor& e) {
  e.typing.parenthesis_switch = !e.typing.parenthesis_switch;
  screen::show_status(e);
}

}  // namespace edit
