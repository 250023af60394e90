// Tab stops: the TAB key, setting and clearing stops (^T), and T with its two options.
#include "edit/tabs.hpp"

#include <algorithm>
#include <vector>

#include "core/error_codes.hpp"
#include "core/key_input.hpp"
#include "edit/motion.hpp"
#include "core/run_error.hpp"
#include "edit/answers.hpp"
#include "screen/line_insert.hpp"
#include "screen/messages.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace edit {
namespace {

constexpr int tab_width = 8;
constexpr char tab_character = 9;

std::vector<int> listed_stops(const std::string& tab_stops) {
  std::vector<int> stops;
  std::size_t from = 0;
  while (from < tab_stops.size()) {
    std::size_t dot = tab_stops.find('.', from);
    if (dot == std::string::npos) dot = tab_stops.size();
    stops.push_back(std::stoi(tab_stops.substr(from, dot - from)));
    from = dot + 1;
  }
  return stops;
}

std::string joined(const std::vector<int>& stops) {
  std::string text;
  for (const int s : stops) {
    if (!text.empty()) text += '.';
    text += std::to_string(s);
  }
  return text;
}

int length_of(const std::string& text) { return static_cast<int>(text.size()); }

// The line with `count` blanks at 1-based column t; beyond the end it is first filled with
// blanks up to column t - 1.
std::string with_blanks(std::string text, int t, int count) {
  const auto at = static_cast<std::size_t>(t - 1);
  if (t <= length_of(text)) {
    text.insert(at, static_cast<std::size_t>(count), ' ');
  } else {
    text.resize(at, ' ');
    text.append(static_cast<std::size_t>(count), ' ');
  }
  return text;
}

// INSERT-mode TAB: false when nothing may change (the line would pass the editing limit, or
// the empty buffer's first line was refused). An empty buffer gets its line 1 first, as
// typing does, so the blanks have a slot of their own.
bool insert_blanks(core::Editor& e, int t, int count) {
  core::EditBuffer& b = e.buffer();
  const std::string old_text = b.line_count == 0 ? "" : store::line_text(e, b.current_line);
  const std::string text = with_blanks(old_text, t, count);
  if (length_of(text) > core::max_edit_length) {
    core::sound_bell(e);
    return false;
  }
  if (b.line_count == 0) {
    screen::insert_lines(e, 1, 1);
    if (e.outcome.op_result != 0) return false;
  }
  store::set_line_text(e, b.current_line, text);
  return true;
}

// Each line is stored only when it holds a tab; a waiting key leaves the lines after the
// present one as they are.
void expand_every_line(core::Editor& e) {
  screen::show_message(e, screen::message::expanding_tabs);
  for (int line = 1; line <= e.buffer().line_count; ++line) {
    const std::string text = store::line_text(e, line);
    if (text.find(tab_character) != std::string::npos) {
      store::set_line_text(e, line, expand_tabs(text));
    }
    if (core::key_waiting(e)) break;
  }
  screen::redraw_all(e);
}

}  // namespace

int next_tab_stop(const std::string& tab_stops, int column) {
  const std::vector<int> stops = listed_stops(tab_stops);
  int s = 1;
  std::size_t k = 0;  // listed stops passed so far
  while (s <= column) s = k < stops.size() ? stops[k++] : s + tab_width;
  return s;
}

std::string expand_tabs(const std::string& text) {
  std::string expanded;
  expanded.reserve(text.size());
  for (const char c : text) {
    if (c == tab_character) {
      expanded.append(tab_width - expanded.size() % tab_width, ' ');
    } else {
      expanded += c;
    }
    if (length_of(expanded) > core::max_text_length) {
      core::raise_error(core::error_code::text_too_long);
    }
  }
  return expanded;
}

void tab_command(core::Editor& e) {
  const core::EditBuffer& b = e.buffer();
  const int t = edit::text_position(e);
  const int count = next_tab_stop(e.typing.tab_stops, t) - t;
  const bool insert = b.mode == core::Mode::insert;
  if (insert && !insert_blanks(e, t, count)) return;
  const int old_shift = e.window.horizontal_shift;
  for (int i = 0; i < count; ++i) edit::advance_cursor(e);
  if (e.window.horizontal_shift != old_shift) {
    screen::draw_window(e, edit::top_line(e));
  } else if (insert) {
    screen::draw_line(e, b.cursor_row, b.current_line, store::line_text(e, b.current_line));
  }
  screen::show_status(e);
}

// Pressing ^T twice at one column leaves the stops as they were.
void set_tab_stop(core::Editor& e) {
  const int t = edit::text_position(e);
  std::vector<int> stops = listed_stops(e.typing.tab_stops);
  const auto s = std::find_if(stops.begin(), stops.end(), [t](int stop) { return stop >= t; });
  if (s != stops.end() && *s == t) stops.erase(s);
  else stops.insert(s, t);
  e.typing.tab_stops = joined(stops);
}

void tabulate(core::Editor& e) {
  for (;;) {
    screen::show_prompt(e, screen::prompt::tabulate_option);
    const std::string answer = read_answer(e, screen::prompt::tabulate_option, 0, "");
    if (e.outcome.prompt_cancelled) return end_on_escape(e);
    if (answer == "D") {
      e.typing.tab_stops.clear();
      screen::show_status(e);
      return;
    }
    if (answer == "X") return expand_every_line(e);
  }
}

}  // namespace edit
