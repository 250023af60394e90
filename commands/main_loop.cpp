/*
 * Turns key presses into editor actions until e.running is cleared. run enters main_loop only
 * after start_up succeeds; each turn, handle_one_key reads one key into e.keys and routes it, ESC
 * first, then by the current buffer's mode. A RunError thrown during a turn abandons the rest of
 * that turn and reaches main_loop, which reports it and reads on.
 */
#include "commands/main_loop.hpp"

#include "commands/dispatch.hpp"
#include "console/command_codes.hpp"
#include "core/key_input.hpp"
#include "commands/mode_commands.hpp"
#include "core/run_error.hpp"
#include "commands/startup.hpp"
#include "commands/typing.hpp"
#include "machine/dos.hpp"
#include "screen/messages.hpp"
#include "screen/screen.hpp"

namespace core {

namespace {

constexpr char escape = 27;

}  // namespace

void main_loop(Editor& e) {
  while (e.running) {
    try {
      handle_one_key(e);
    } catch (const RunError& error) {
      error_handler(e, error.code);
    }
  }
}

// ESC dispatches nothing, so the B and E repeat flags survive it.
void handle_one_key(Editor& e) {
  read_key(e);
  e.outcome.prompt_cancelled = false;
  if (e.keys.text.size() == 1 && e.keys.text[0] == escape) {
    enter_command_mode(e);
    return;
  }
  const Mode mode = e.buffer().mode;
  if (mode == Mode::change || mode == Mode::insert) handle_text_mode(e);
  else handle_command_mode(e);
}

void handle_text_mode(Editor& e) {
  // Must precede the code test: slot 14 (^H) is a no-operation, so a backspace dispatched by code
  // would change nothing.
  if (is_backspace(e)) {
    backspace(e);
  } else if (e.keys.code > 0) {
    run_command(e, e.keys.code);
  } else if (!e.keys.text.empty()) {
    type_character(e);
  }
}

// A key that is no command does nothing and leaves the repeat flags alone.
void handle_command_mode(Editor& e) {
  if (e.keys.code > 0) {
    run_command(e, e.keys.code);
    return;
  }
  if (e.keys.text.size() != 1) return;
  char letter = e.keys.text[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  // 'd' becomes 'D', then 68 - 65 + 33 = 36, delete_character.
  if (letter >= 'A' && letter <= 'Z') run_command(e, letter - 'A' + console::command::first_letter);
}

void error_handler(Editor& e, const std::string& code) {
  e.outcome.error_code = code;
  namespace message = screen::message;
  screen::show_message(e, code == "om" ? message::not_enough_memory : message::error);
  if (e.open_file.is_open) {
    machine::dos::close_file(e.machine, e.open_file.handle);
    // Cleared so that a later error does not close the same handle again.
    e.open_file.is_open = false;
  }
  e.console.get_key();
  screen::draw_status(e);
}

int run(Editor& e) {
  if (!start_up(e)) return e.exit_status;
  main_loop(e);
  return e.exit_status;
}

}  // namespace core
