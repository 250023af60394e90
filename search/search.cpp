// ^S: find the next match in the search range and bring it into view.
#include "search/search.hpp"

#include <string>

#include "edit/motion.hpp"
#include "edit/positioning.hpp"
#include "screen/messages.hpp"
#include "screen/screen.hpp"
#include "search/pattern.hpp"
#include "store/edit_buffers.hpp"

namespace search {

namespace {

constexpr int line_number_column = 46;

// Checks and trims the range; false when ^S has nothing to do.
bool range_is_searchable(core::Editor& e) {
  const core::EditBuffer& b = e.buffer();
  if (e.search.extent != "L") e.search.last = b.line_count;
  if (b.line_count < e.search.first || e.search.last < e.search.first) return false;
  if (e.search.last > b.line_count) e.search.last = b.line_count;
  return !e.search.pattern.empty() && e.search.last >= b.current_line;
}

// The column to search from on the first line. A cursor still on the last match found goes
// on right after it; a cursor above the range starts at the range's first line.
int start_column(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.current_line < e.search.first) {
    b.current_line = e.search.first;
    return 1;
  }
  const int position = edit::text_position(e);
  const int resume = e.search.resume_column;
  if (position + match_length(e.search.pattern) == resume) return resume;
  return position;
}

// Puts the cursor on the match at `column` of `line`.
void place_on_match(core::Editor& e, int line, int column, const Pattern& pattern) {
  core::EditBuffer& b = e.buffer();
  b.current_line = line;
  b.cursor_row = edit::choose_cursor_row(e, line);
  e.search.resume_column = column + pattern.length();
  b.cursor_column = 0;
  e.window.horizontal_shift = 0;
  for (int i = 1; i < column; ++i) edit::advance_cursor(e);
}

// Without a match the cursor rests on the last line searched, the range's last line, placed
// as a jump to it would place it; the column stays. So current_line stays a real line even
// when the range ends at the last line of the text.
void rest_after_failure(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  b.current_line = e.search.last;
  b.cursor_row = edit::choose_cursor_row(e, e.search.last);
  screen::redraw_all(e);
}

}  // namespace

void show_searched_line(core::Editor& e, int line) {
  screen::put_at(e, 0, line_number_column, e.build.status_attribute, std::to_string(line));
}

void search_next(core::Editor& e) {
  if (!range_is_searchable(e)) return;
  const int old_top = edit::top_line(e);
  const int old_shift = e.window.horizontal_shift;
  const Pattern pattern(e.search.pattern);
  int column = start_column(e);
  screen::show_message(e, screen::message::searching_line);
  for (int line = e.buffer().current_line; line <= e.search.last; ++line, column = 1) {
    e.buffer().current_line = line;
    show_searched_line(e, line);
    const int q = pattern.find(upper_cased(store::line_text(e, line)), column);
    if (q == 0) continue;
    place_on_match(e, line, q, pattern);
    if (edit::top_line(e) != old_top || e.window.horizontal_shift != old_shift)
      screen::draw_window(e, edit::top_line(e));
    screen::show_status(e);
    return;
  }
  rest_after_failure(e);
}

}  // namespace search
