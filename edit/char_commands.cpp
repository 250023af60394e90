// Character and word commands on the current line: ^C, U, L, ^D, ^L and ^R.
#include "edit/char_commands.hpp"

#include <string>

#include "edit/motion.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace edit {
namespace {

// first code, last code: the word characters (apostrophe, digits, letters, backquote);
// every other code, the blank included, is a separator.
struct CodeRange {
  int first;
  int last;
};

constexpr CodeRange word_character_codes[] = {
    {39, 39},    // '
    {48, 57},    // 0..9
    {65, 90},    // A..Z
    {96, 122},   // ` and a..z
};

bool is_word_character(char c) {
  const int code = static_cast<unsigned char>(c);
  for (const CodeRange& r : word_character_codes) {
    if (code >= r.first && code <= r.last) return true;
  }
  return false;
}

int length_of(const std::string& text) { return static_cast<int>(text.size()); }

// The character at 1-based position `position`.
char at(const std::string& text, int position) {
  return text[static_cast<std::size_t>(position - 1)];
}

char upper_cased(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char lower_cased(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

char case_changed(char c) {
  if (c >= 'A' && c <= 'Z') return lower_cased(c);
  return upper_cased(c);
}

std::string current_text(const core::Editor& e) {
  return store::line_text(e, e.buffer().current_line);
}

// Stores the line only when it changed (an empty buffer has no line to store into), then
// draws the cursor's row.
void put_current_line(core::Editor& e, const std::string& old_text, const std::string& text) {
  core::EditBuffer& b = e.buffer();
  if (b.line_count == 0) return;
  if (text != old_text) store::set_line_text(e, b.current_line, text);
  screen::draw_line(e, b.cursor_row, b.current_line, text);
}

template <typename Convert>
void convert_line(core::Editor& e, Convert convert) {
  const std::string old_text = current_text(e);
  std::string text = old_text;
  for (char& c : text) c = convert(c);
  put_current_line(e, old_text, text);
}

// One character left: a step that leaves the cursor on window column 0 of a shifted window
// shifts back instead, to column 8, so the cursor never rests on the window's left edge.
void step_left(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.cursor_column <= 0 && e.window.horizontal_shift > 0) {
    --e.window.horizontal_shift;
    b.cursor_column += 8;
  }
  --b.cursor_column;
  if (b.cursor_column == 0 && e.window.horizontal_shift > 0) {
    --e.window.horizontal_shift;
    b.cursor_column = 8;
  }
}

// The window is drawn again only when the shift changed during the command.
void finish_word_motion(core::Editor& e, int old_shift) {
  if (e.window.horizontal_shift != old_shift) screen::draw_window(e, edit::top_line(e));
  screen::show_status(e);
}

// Steps left over a separator run of `text` ending at character p, and over one more
// character; returns the new p.
int pass_separator_left(core::Editor& e, const std::string& text, int p) {
  const char f = at(text, p);
  char taken = f;
  while (p > 0 && taken == f) {
    taken = at(text, p);
    step_left(e);
    --p;
  }
  return p;
}

// Steps right over the separator run at character q, a blank taking over as the separator;
// returns the new q.
int pass_separator_right(core::Editor& e, const std::string& text, int q) {
  const int length = length_of(text);
  char f = at(text, q);
  char looked_at = f;
  while (q <= length && looked_at == f) {
    ++q;
    looked_at = q <= length ? at(text, q) : '\0';
    if (q <= length && looked_at == ' ') f = ' ';
    edit::advance_cursor(e);
  }
  return q;
}

// The last column that delete word removes, starting on character q: the rest of a word and
// the run of one separator after it, or the separator run alone; past the end when the line
// ends first.
int word_end(const std::string& text, int q) {
  const int length = length_of(text);
  while (q <= length && is_word_character(at(text, q))) ++q;
  if (q > length) return q;
  const char separator = at(text, q);
  while (q < length && at(text, q + 1) == separator) ++q;
  return q;
}

}  // namespace

void change_case_of_character(core::Editor& e) {
  const std::string old_text = current_text(e);
  const int p = edit::text_position(e) - 1;
  if (p + 1 > length_of(old_text)) return;
  std::string text = old_text;
  text[static_cast<std::size_t>(p)] = case_changed(text[static_cast<std::size_t>(p)]);
  put_current_line(e, old_text, text);
  edit::column_right(e);
}

void upper_case_line(core::Editor& e) { convert_line(e, upper_cased); }
void lower_case_line(core::Editor& e) { convert_line(e, lower_cased); }

// The removed text is not kept anywhere; the cursor stays.
void delete_word(core::Editor& e) {
  if (e.buffer().line_count == 0) return;
  const std::string old_text = current_text(e);
  const int p = edit::text_position(e) - 1;
  if (p >= length_of(old_text)) {
    put_current_line(e, old_text, old_text);
    return;
  }
  const int q = word_end(old_text, p + 1);
  std::string text = old_text.substr(0, static_cast<std::size_t>(p));
  if (q < length_of(old_text)) text += old_text.substr(static_cast<std::size_t>(q));
  put_current_line(e, old_text, text);
}

// Ends on the first character of the word left of the cursor (or of the word it is in).
void left_word(core::Editor& e) {
  const int old_shift = e.window.horizontal_shift;
  const std::string text = current_text(e);
  int p = edit::text_position(e) - 1;
  if (p > length_of(text)) {
    edit::go_to_line_end(e);
    p = length_of(text);
  }
  const int start = p;
  while (p > 0) {
    if (is_word_character(at(text, p))) {
      step_left(e);
      --p;
    } else if (p == start) {
      p = pass_separator_left(e, text, p);
    } else {
      break;
    }
  }
  finish_word_motion(e, old_shift);
}

// Ends on the first character after the word and the separators that follow it.
void right_word(core::Editor& e) {
  const int old_shift = e.window.horizontal_shift;
  const std::string text = current_text(e);
  int q = edit::text_position(e);
  while (q <= length_of(text)) {
    if (!is_word_character(at(text, q))) {
      pass_separator_right(e, text, q);
      break;
    }
    edit::advance_cursor(e);
    ++q;
  }
  finish_word_motion(e, old_shift);
}

}  // namespace edit
