// Replacing matches: in every line of the range at once, or one at a time with ^X.
#include "search/replace.hpp"

#include <algorithm>
#include <string>

#include "core/key_input.hpp"
#include "edit/motion.hpp"
#include "files/charset.hpp"
#include "screen/messages.hpp"
#include "screen/prompt_input.hpp"
#include "screen/screen.hpp"
#include "search/pattern.hpp"
#include "search/search.hpp"
#include "store/edit_buffers.hpp"

namespace search {

namespace {

enum class Choice { non_stop, confirmed, cancelled };

// An ESC at a question ends S in COMMAND mode.
bool cancelled(core::Editor& e) {
  if (!e.outcome.prompt_cancelled) return false;
  e.buffer().mode = core::Mode::command;
  screen::show_status(e);
  return true;
}

std::string ask_text(core::Editor& e, int prompt, const std::string& initial) {
  screen::show_prompt(e, prompt);
  return screen::read_prompt_field(e, prompt, 0, initial);
}

// Field `index` of the section prompt.
int ask_number(core::Editor& e, int index, int initial) {
  return screen::field_number(
      screen::read_prompt_field(e, screen::prompt::section, index, std::to_string(initial)));
}

bool ask_extent(core::Editor& e) {
  do {
    const std::string initial = e.search.extent.empty() ? "A" : e.search.extent;
    e.search.extent = upper_cased(ask_text(e, screen::prompt::extent_of_search, initial));
    if (cancelled(e)) return false;
  } while (e.search.extent != "A" && e.search.extent != "C" && e.search.extent != "L");
  return true;
}

// The section of extent L, offered from the block marks (which stay as they are).
bool ask_section(core::Editor& e) {
  const core::EditBuffer& b = e.buffer();
  screen::show_prompt(e, screen::prompt::section);
  do {
    e.search.first = ask_number(e, 0, b.block_begin);
    if (cancelled(e)) return false;
  } while (e.search.first < 1 || e.search.first > b.line_count);
  do {
    e.search.last = ask_number(e, 1, b.block_end);
    if (cancelled(e)) return false;
  } while (e.search.last < e.search.first);
  e.search.last = std::min(e.search.last, b.line_count);
  return true;
}

bool ask_range(core::Editor& e) {
  if (!ask_extent(e)) return false;
  if (e.search.extent == "L") return ask_section(e);
  e.search.first = e.search.extent == "A" ? 1 : e.buffer().current_line;
  e.search.last = e.buffer().line_count;
  return true;
}

Choice ask_non_stop(core::Editor& e) {
  for (;;) {
    const std::string answer = upper_cased(ask_text(e, screen::prompt::non_stop_replacement, "N"));
    if (cancelled(e)) return Choice::cancelled;
    if (answer == "Y") return Choice::non_stop;
    if (answer == "N") return Choice::confirmed;
  }
}

// Whether a line of `length` still fits the limit with one more match replaced.
bool replacement_fits(const core::Editor& e, const Pattern& pattern, int length) {
  const int grown = length - pattern.length() + static_cast<int>(e.search.replacement.size());
  return grown <= core::max_edit_length;
}

// Replaces the matches of one line from column 1 on, each search going on after the text
// just inserted. That place corresponds to the character after the match in the original
// line, so the original's upper-cased copy is searched throughout and the result is built
// in one pass. False when the limit stopped it; the replacements made so far are kept.
bool replace_in_line(core::Editor& e, int line, const Pattern& pattern) {
  const std::string text = store::line_text(e, line);
  const std::string upper = upper_cased(text);
  const int matched = pattern.length();
  std::string result;
  int length = static_cast<int>(text.size());  // of the line as replaced so far
  int column = 1;                              // in `text`
  bool fits = true;
  bool replaced_any = false;
  for (;;) {
    if (!replacement_fits(e, pattern, length)) {
      fits = false;
      break;
    }
    const int q = pattern.find(upper, column);
    if (q == 0) break;
    result.append(text, column - 1, q - column);
    result += e.search.replacement;
    column = q + matched;
    length += static_cast<int>(e.search.replacement.size()) - matched;
    replaced_any = true;
  }
  if (replaced_any) store::set_line_text(e, line, result.append(text, column - 1));
  return fits;
}

// A replacement holding a character the buffer's file cannot hold as typed is refused with
// the bell: it would put into the file bytes invalid in its own encoding.
bool replacement_held(core::Editor& e) {
  if (files::holds_typed_text(e.buffer().file_form.charset, e.search.replacement)) return true;
  core::sound_bell(e);
  return false;
}

void replace_non_stop(core::Editor& e) {
  if (!replacement_held(e)) {
    screen::redraw_all(e);
    return;
  }
  screen::show_message(e, screen::message::searching_line);
  const Pattern pattern(e.search.pattern);
  for (int line = e.search.first; line <= e.search.last; ++line) {
    show_searched_line(e, line);
    if (!replace_in_line(e, line, pattern)) {
      core::sound_bell(e);
      break;
    }
  }
  screen::redraw_all(e);
}

void replace_confirmed(core::Editor& e) {
  if (e.search.extent == "A") {
    core::EditBuffer& b = e.buffer();
    b.current_line = 1;
    b.cursor_row = 1;
    b.cursor_column = 0;
    e.window.horizontal_shift = 0;
  }
  search_next(e);
  screen::redraw_all(e);
}

}  // namespace

void search_and_replace(core::Editor& e) {
  e.search.pattern = upper_cased(ask_text(e, screen::prompt::search_string, e.search.pattern));
  if (cancelled(e)) return;
  e.search.replacement = ask_text(e, screen::prompt::replace_string, e.search.replacement);
  if (cancelled(e)) return;
  if (!ask_range(e)) return;
  const Choice choice = ask_non_stop(e);
  if (choice == Choice::cancelled) return;
  e.search.resume_column = 1;
  if (choice == Choice::non_stop)
    replace_non_stop(e);
  else
    replace_confirmed(e);
}

void execute_replacement(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.current_line < 1 || b.current_line > b.line_count) return;
  const Pattern pattern(e.search.pattern);
  const int p = edit::text_position(e);
  const std::string text = store::line_text(e, b.current_line);
  if (pattern.find(upper_cased(text), p) != p) return;
  if (!replacement_held(e)) return;
  if (!replacement_fits(e, pattern, static_cast<int>(text.size()))) {
    core::sound_bell(e);
    return;
  }
  const auto before = static_cast<std::size_t>(p - 1);
  const auto after = before + static_cast<std::size_t>(pattern.length());
  const std::string replaced = text.substr(0, before) + e.search.replacement + text.substr(after);
  store::set_line_text(e, b.current_line, replaced);
  const int old_shift = e.window.horizontal_shift;
  for (std::size_t i = 0; i < e.search.replacement.size(); ++i) edit::advance_cursor(e);
  // Stepping past the text may have shifted the window; then the whole window is stale.
  if (e.window.horizontal_shift != old_shift)
    screen::draw_window(e, edit::top_line(e));
  else
    screen::draw_line(e, b.cursor_row, b.current_line, replaced);
  // The match is gone: the search goes on from the cursor. Left as it was, the resume column
  // would make an empty replacement skip the match length past the text that followed it.
  e.search.resume_column = 0;
  search_next(e);
}

}  // namespace search
