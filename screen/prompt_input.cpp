#include "screen/prompt_input.hpp"

#include <algorithm>
#include <array>

#include "console/command_codes.hpp"
#include "core/key_input.hpp"
#include "screen/screen.hpp"

namespace screen {
namespace {

namespace command = console::command;

constexpr char return_character = 13;
constexpr char escape_character = 27;

// The state of one input.
struct Field {
  core::Editor& e;
  int type;
  int column;
  int max_length;
  std::string initial;
  std::string text;
  int position = 1;  // 1-based index of the character under the cursor, 1..length + 1
  bool insert = false;
  bool edited = false;  // an arrow key, Ins or Del (any command key but backspace) was pressed
  bool done = false;
  bool cancelled = false;
  bool had_dot = false;    // the text held "." when the key was read
  bool had_colon = false;  // the text held ":" when the key was read

  int cursor_column() const { return column + position - 1; }
  int length() const { return static_cast<int>(text.size()); }
  char key() const { return e.keys.text.size() == 1 ? e.keys.text[0] : '\0'; }
  bool key_is(char c) const { return e.keys.text.size() == 1 && e.keys.text[0] == c; }
  bool backspace() const { return e.keys.code == command::backspace; }
};

void redraw(Field& f) {
  const std::uint8_t attribute = f.e.build.status_attribute;
  put_at(f.e, 0, f.column, attribute, std::string(static_cast<std::size_t>(f.max_length), ' '));
  put_at(f.e, 0, f.column, attribute, f.text);
  move_cursor(f.e, 0, f.cursor_column());
}

void overtype(Field& f) {
  f.insert = false;
  set_cursor_shape(f.e, change_cursor);
}

// Each rule sees every key in turn; true keeps the key from being entered. The rules after
// a rejecting one still apply (a RETURN is rejected as a command key, then ends the input).
using Rule = bool (*)(Field&);

bool escape_rule(Field& f) {
  if (!f.key_is(escape_character)) return false;
  f.cancelled = f.done = true;
  return false;
}

bool right_rule(Field& f) {
  if (f.e.keys.code != command::cursor_right || f.position > f.length()) return false;
  ++f.position;
  overtype(f);
  return false;
}

bool left_rule(Field& f) {
  if (f.e.keys.code != command::cursor_left || f.position <= 1) return false;
  --f.position;
  overtype(f);
  return false;
}

bool insert_rule(Field& f) {
  if (f.e.keys.code != command::insert_switch) return false;
  f.insert = true;
  set_cursor_shape(f.e, insert_cursor);
  return false;
}

bool delete_rule(Field& f) {
  if (f.e.keys.code != command::delete_character || f.position > f.length()) return false;
  f.text.erase(static_cast<std::size_t>(f.position - 1), 1);
  redraw(f);
  return false;
}

bool command_key_rule(Field& f) {
  if (f.e.keys.code == 0 || f.backspace()) return false;
  move_cursor(f.e, 0, f.cursor_column());
  f.edited = true;
  return true;
}

bool field_start_rule(Field& f) {
  return f.position == 1 && (f.key_is(' ') || f.backspace());
}

bool restore_rule(Field& f) {
  if (!f.backspace() || !f.text.empty()) return false;
  f.text = f.initial;
  redraw(f);
  return false;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool number_rule(Field& f) {
  return f.type == number_field && !f.backspace() && !is_digit(f.key());
}

bool file_name_character(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || c == '.' || c == '\\' || c == '_' || c == ':';
}

bool file_name_rule(Field& f) {
  if (f.type != file_name_field || f.backspace()) return false;
  const char c = f.key();
  return !file_name_character(c) || (c == '.' && f.had_dot) || (c == ':' && f.had_colon);
}

bool text_rule(Field& f) {
  return f.type == text_field && !f.backspace() && static_cast<unsigned char>(f.key()) < ' ';
}

bool return_rule(Field& f) {
  if (f.key_is(return_character)) f.done = true;
  return false;
}

// In this order: a later rule still sees a key that an earlier one rejected.
constexpr std::array<Rule, 12> rules{
    escape_rule,      right_rule,       left_rule,    insert_rule,
    delete_rule,      command_key_rule, field_start_rule, restore_rule,
    number_rule,      file_name_rule,   text_rule,    return_rule,
};

void enter_backspace(Field& f) {
  f.text.erase(static_cast<std::size_t>(f.position - 2), 1);
  --f.position;
}

// The first character typed at the start of an unedited field replaces the initial text.
void enter_character(Field& f) {
  if (!f.edited && f.position == 1) f.text.clear();
  const char c = f.key();
  const auto at = static_cast<std::size_t>(f.position - 1);
  if (!f.insert && f.position <= f.max_length) {
    if (f.position <= f.length()) f.text[at] = c;
    else f.text += c;
    ++f.position;
  } else if (f.insert && f.length() < f.max_length) {
    f.text.insert(at, 1, c);
    ++f.position;
  }
}

void upper_case_key(core::Editor& e) {
  for (char& c : e.keys.text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void take_key(Field& f) {
  f.had_dot = f.text.find('.') != std::string::npos;
  f.had_colon = f.text.find(':') != std::string::npos;
  core::read_key(f.e);
  if (f.type == number_field || f.type == file_name_field) upper_case_key(f.e);
  bool rejected = false;
  for (const Rule rule : rules) rejected = rule(f) || rejected;
  if (rejected || f.done) return;
  if (f.backspace()) enter_backspace(f);
  else enter_character(f);
  redraw(f);
}

}  // namespace

std::string read_field(core::Editor& e, int type, int column, int max_length,
                       const std::string& initial) {
  Field f{e, type, column, max_length, initial, initial};
  e.outcome.prompt_cancelled = false;
  set_cursor_shape(e, change_cursor);
  put_at(e, 0, column, e.build.status_attribute, initial);
  move_cursor(e, 0, column);
  while (!f.done) take_key(f);
  if (f.cancelled) e.outcome.prompt_cancelled = true;
  if ((type == number_field || type == file_name_field) && f.text == ".") f.text.clear();
  set_mode_cursor(e);
  return f.text;
}

int field_number(const std::string& answer) {
  int value = 0;
  for (const char c : answer) {
    if (!is_digit(c)) break;
    value = std::min(value * 10 + (c - '0'), 32767);
  }
  return value;
}

}  // namespace screen
