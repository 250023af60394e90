// Typing in CHANGE and INSERT mode.
#include "commands/typing.hpp"

#include <string>

#include "core/error_codes.hpp"
#include "core/key_input.hpp"
#include "edit/motion.hpp"
#include "core/run_error.hpp"
#include "edit/char_commands.hpp"
#include "edit/matching.hpp"
#include "files/charset.hpp"
#include "screen/line_insert.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace core {
namespace {

constexpr char backspace_character = 8;

// The line with `c` at 1-based position p, overtyped or inserted; beyond the end the gap is
// filled with blanks so that `c` stands at p.
std::string typed_text(std::string text, int p, char c, bool insert) {
  const int length = static_cast<int>(text.size());
  if (p > length) {
    text.append(static_cast<std::size_t>(p - length - 1), ' ');
    text += c;
  } else if (insert) {
    text.insert(text.begin() + (p - 1), c);
  } else {
    text[static_cast<std::size_t>(p - 1)] = c;
  }
  return text;
}

// False when nothing was entered.
bool enter_character(Editor& e, char c) {
  EditBuffer& b = e.buffer();
  if (b.line_count == 0) {
    screen::insert_lines(e, 1, 1);
    if (e.outcome.op_result != 0) return false;
  }
  const bool insert = b.mode == Mode::insert;
  const std::string old_text = store::line_text(e, b.current_line);
  if (insert && static_cast<int>(old_text.size()) > max_edit_length) {
    sound_bell(e);
    return false;
  }
  const int p = edit::text_position(e);
  if (!files::typed_at_keeps_characters(b.file_form.charset, old_text, p, insert)) {
    sound_bell(e);
    return false;
  }
  if (p > max_text_length) raise_error(error_code::text_too_long);  // the line grows to p
  const std::string text = typed_text(old_text, p, c, insert);
  store::set_line_text(e, b.current_line, text);
  screen::draw_line(e, b.cursor_row, b.current_line, text);
  if (e.typing.parenthesis_switch) edit::kiss(e, 1);
  edit::column_right(e);
  return true;
}

}  // namespace

bool is_backspace(const Editor& e) {
  return e.keys.text.size() == 1 && e.keys.text[0] == backspace_character;
}

// CHANGE mode blanks the character left of the cursor and stays on it; INSERT mode removes
// it (in a UTF-8 file held as its bytes, with all its bytes). Column 0 does nothing, also in
// a shifted window.
void backspace(Editor& e) {
  if (e.buffer().cursor_column <= 0) return;
  edit::column_left(e);
  if (e.buffer().mode == Mode::insert) {
    const std::string text = store::line_text(e, e.buffer().current_line);
    const int p = edit::text_position(e) - 1;
    if (p < static_cast<int>(text.size())) {
      const int start = files::character_start(e.buffer().file_form.charset, text, p);
      for (int k = start; k < p && e.buffer().cursor_column > 0; ++k) edit::column_left(e);
    }
    edit::delete_character(e);
    return;
  }
  if (enter_character(e, ' ')) edit::column_left(e);
}

// A character the buffer's file cannot hold as typed gives the bell and nothing else.
void type_character(Editor& e) {
  const char c = e.keys.text[0];
  if (!files::holds_typed(e.buffer().file_form.charset, static_cast<std::uint8_t>(c))) {
    sound_bell(e);
    return;
  }
  enter_character(e, c);
}

}  // namespace core
