#include "commands/mode_commands.hpp"

#include "screen/screen.hpp"

namespace core {
namespace {

void set_mode(Editor& e, Mode mode) {
  e.buffer().mode = mode;
  screen::set_mode_cursor(e);
}

}  // namespace

void change_mode_command(Editor& e) {
  set_mode(e, Mode::change);
  screen::draw_status(e);
}

void insert_mode_command(Editor& e) {
  set_mode(e, Mode::insert);
  screen::draw_status(e);
}

// INSERT goes to CHANGE; every other mode (HELP and DIR included) goes to INSERT.
void insert_switch_command(Editor& e) {
  set_mode(e, e.buffer().mode == Mode::insert ? Mode::change : Mode::insert);
  screen::show_status(e);
}

void no_operation(Editor&) {}

void enter_command_mode(Editor& e) {
  set_mode(e, Mode::command);
  screen::draw_status(e);
}

}  // namespace core
