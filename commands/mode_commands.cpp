#include "commands/mode_commands.hpp"

#include "screen/screen.hpp"

namespace core {
namespace {

void set_mode(Editor& e, int mode) {
  e.buffer().mode = mode;
  screen::set_mode_cursor(e);
}

}  // namespace

void change_mode_command(Editor& e) {
  set_mode(e, change_mode);
  screen::draw_status(e);
}

void insert_mode_command(Editor& e) {
  set_mode(e, insert_mode);
  screen::draw_status(e);
}

// INSERT goes to CHANGE; every other mode (HELP and DIR included) goes to INSERT.
void insert_switch_command(Editor& e) {
  set_mode(e, e.buffer().mode == insert_mode ? change_mode : insert_mode);
  screen::show_status(e);
}

void no_operation(Editor&) {}

void enter_command_mode(Editor& e) {
  set_mode(e, command_mode);
  screen::draw_status(e);
}

}  // namespace core
