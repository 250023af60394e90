#include "commands/dispatch.hpp"

#include "commands/command_table.hpp"
#include "console/command_codes.hpp"

namespace core {

// B and E repeat only when nothing else was dispatched in between, so every other command
// clears their flags here; keys that dispatch nothing leave them.
void dispatch_command(Editor& e) {
  if (e.keys.command_code != console::command::beginning) e.window.repeat_beginning = false;
  if (e.keys.command_code != console::command::end) e.window.repeat_end = false;
  command_handler(e.keys.command_code)(e);
}

void run_command(Editor& e, int code) {
  e.keys.command_code = code;
  dispatch_command(e);
}

}  // namespace core
