#include "files/quit.hpp"

#include <string>

#include "files/buffer_switch.hpp"
#include "files/dialogue.hpp"
#include "files/dos_file.hpp"
#include "core/paths.hpp"
#include "files/text_file.hpp"
#include "screen/messages.hpp"
#include "screen/prompt_input.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace files {

namespace {

// What a step of the saving leaves to do: go on (to the next buffer, or out) or stay.
enum class Outcome { go_on, stay };

// A one-letter answer with an empty initial text.
std::string ask_letter(core::Editor& e, int prompt) { return ask_upper(e, prompt, ""); }

Outcome stay_in_command_mode(core::Editor& e) {
  e.buffer().mode = core::Mode::command;
  screen::show_status(e);
  return Outcome::stay;
}

// Writes the current buffer after `message`; stays when the disk was full.
Outcome save_current(core::Editor& e, int message) {
  screen::show_message(e, message);
  write_buffer_file(e);
  if (e.outcome.op_result != 1) return Outcome::go_on;
  screen::show_status(e);
  return Outcome::stay;
}

// Makes `buffer` current and shows it, then offers it for saving.
Outcome offer_buffer(core::Editor& e, int buffer, int prompt, int message) {
  if (e.current_buffer != buffer) switch_buffer(e);
  const core::EditBuffer& b = e.buffer();
  screen::draw_window(e, b.current_line - b.cursor_row + 1);
  const std::string answer = ask_letter(e, prompt);
  if (e.outcome.prompt_cancelled) return stay_in_command_mode(e);
  if (answer == "Y") return save_current(e, message);
  return Outcome::go_on;
}

// Primary buffer first, then the alternate one; a buffer marked cannot_save is never offered.
Outcome save_buffers(core::Editor& e) {
  const bool alternate_open = !e.buffers[1].file_name.empty();
  if (!alternate_open) {
    if (e.buffers[0].cannot_save) return Outcome::go_on;
    return save_current(e, screen::message::saving_file);
  }
  if (!e.buffers[0].cannot_save && offer_buffer(e, 0, screen::prompt::save_primary,
                                                screen::message::saving_primary) == Outcome::stay) {
    return Outcome::stay;
  }
  if (e.buffers[1].cannot_save) return Outcome::go_on;
  return offer_buffer(e, 1, screen::prompt::save_alternate, screen::message::saving_alternate);
}

// Back to where the editor was started, "BYE", and the end of the program.
void leave_editor(core::Editor& e) {
  select_drive(e, e.startup.disk);
  change_directory(e, e.startup.path);
  screen::clear_screen(e);
  screen::move_cursor(e, 23, 0);
  screen::put_at(e, 0, 0, e.build.text_attribute, "BYE");
  e.console.set_cursor_shape(0x60, 11);
  store::store_release(e.store);
  close_quietly(e);
  e.running = false;
}

}  // namespace

void quit(core::Editor& e) {
  const std::string answer = ask_letter(e, screen::prompt::quit);
  if (e.outcome.prompt_cancelled) {
    stay_in_command_mode(e);
  } else if (answer == "A") {
    leave_editor(e);
  } else if (answer != "S") {
    screen::show_status(e);
  } else if (save_buffers(e) == Outcome::go_on) {
    keep_unsaved_text(e, 0);
    keep_unsaved_text(e, 1);
    leave_editor(e);
  }
}

}  // namespace files
