/*
 * Runs the file menu: asks for a letter until the table of choices has it, then calls that entry's
 * function. Reading, writing and erasing share one path, which asks for a name, checks that the
 * file is there where it must be, acts, and leaves by one of two ways of restoring the screen. The
 * answers kept in e.menu become the next defaults. A guard spans the whole command, because asking
 * for a name can change the current drive and directory.
 */
#include "files/file_menu.hpp"

#include <array>
#include <string>

#include "files/buffer_switch.hpp"
#include "files/dialogue.hpp"
#include "files/dos_file.hpp"
#include "core/paths.hpp"
#include "files/sections.hpp"
#include "files/text_file.hpp"
#include "screen/messages.hpp"
#include "screen/prompt_input.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace files {

namespace {

constexpr int alternate = 1;

// Puts the drive and directory of the buffer that was current on entry back, whichever way
// the menu is left (a run-time error included).
class LocationGuard {
 public:
  // Remembers the buffer's index as well as the values, since choices B and K can change which
  // buffer is current before the destructor runs.
  explicit LocationGuard(core::Editor& e)
      : e_(e), buffer_(e.current_buffer), disk_(e.buffer().logged_disk), path_(e.buffer().path) {}
  ~LocationGuard() {
    e_.buffers[buffer_].logged_disk = disk_;
    e_.buffers[buffer_].path = path_;
  }
  LocationGuard(const LocationGuard&) = delete;
  LocationGuard& operator=(const LocationGuard&) = delete;

 private:
  core::Editor& e_;
  int buffer_;
  int disk_;
  std::string path_;
};

void set_command_cursor(core::Editor& e) { e.console.set_cursor_shape(0x60, 11); }

// Way out A: only the status line is redrawn.
void end_form_a(core::Editor& e) {
  e.buffer().mode = core::Mode::command;
  screen::show_status(e);
}

// Way out B: the whole screen is redrawn.
void end_form_b(core::Editor& e) {
  screen::redraw_all(e);
  set_command_cursor(e);
}

// Asks `prompt` until the answer is Y or N; "" when cancelled.
std::string ask_yes_no(core::Editor& e, int prompt) {
  for (;;) {
    const std::string answer = ask_upper(e, prompt, "N");
    // The empty answer equals neither letter, so callers that compare with "Y" treat cancelling as
    // a refusal.
    if (e.outcome.prompt_cancelled) return "";
    if (answer == "Y" || answer == "N") return answer;
  }
}

void switch_buffers(core::Editor& e) {
  switch_buffer(e);
  screen::redraw_all(e);
  set_command_cursor(e);
}

// Saves the alternate buffer when the user wants it; false when it must stay open.
bool alternate_may_close(core::Editor& e) {
  if (e.buffer().cannot_save) return true;
  const std::string answer = ask_yes_no(e, screen::prompt::save_it_first);
  if (answer == "Y") {
    screen::show_message(e, screen::message::saving_alternate);
    write_buffer_file(e);
    // After a save that leaves op_result at 1, control falls through to the end and the buffer
    // stays open, just as when the question is cancelled.
    if (e.outcome.op_result != 1) return true;
  }
  if (answer == "N") return true;
  screen::show_status(e);
  return false;
}

void close_alternate(core::Editor& e) {
  if (e.buffers[alternate].file_name.empty()) {
    screen::show_status(e);
    return;
  }
  // The question and the save work on the current buffer, so the alternate one is made current
  // first. If the user then cancels, it stays current.
  if (e.current_buffer != alternate) {
    switch_buffer(e);
    screen::redraw_all(e);
  }
  if (!alternate_may_close(e)) return;
  keep_unsaved_text(e, alternate);
  // Must come before the emptying: while the alternate buffer is current, the primary buffer's
  // line map waits in the saved map array, which empty_alternate_buffer sets to zero. The switch
  // exchanges the maps first.
  switch_buffer(e);
  empty_alternate_buffer(e);
  screen::redraw_all(e);
}

std::string default_pattern(const core::Editor& e) {
  if (!e.menu.last_pattern.empty()) return e.menu.last_pattern;
  const std::string& path = e.buffer().path;
  // The root already ends in a backslash: "\" gives "\*.*", while "\WORK" gives "\WORK\*.*".
  return path == "\\" ? "\\*.*" : path + "\\*.*";
}

void list_directory(core::Editor& e) {
  const std::string pattern = ask_upper(e, screen::prompt::directory_pattern, default_pattern(e));
  e.menu.last_pattern = pattern;
  if (e.outcome.prompt_cancelled) return end_form_a(e);
  e.buffer().mode = core::Mode::dir;
  screen::draw_status(e);
  screen::move_cursor(e, 0, 0);
  screen::show_directory(e, pattern);
  // Set here because end_form_b, unlike end_form_a, does not put the mode back.
  e.buffer().mode = core::Mode::command;
  end_form_b(e);
}

// "FILE NAME:" until the name is usable; "" when cancelled. The drive and directory of the
// name are then the current ones.
std::string ask_menu_file_name(core::Editor& e) {
  for (;;) {
    const std::string answer = ask_upper(e, screen::prompt::file_name, e.menu.last_file_name);
    // Kept even when the name turns out unusable, so the next round offers it again for
    // correction.
    e.menu.last_file_name = answer;
    if (e.outcome.prompt_cancelled) return "";
    const std::string name = split_file_name(e, answer);
    if (e.outcome.op_result == 0 && !name.empty()) return name;
  }
}

void erase_file(core::Editor& e, const std::string& name) {
  if (ask_yes_no(e, screen::prompt::are_you_sure) == "Y") {
    const machine::DosError deleted = machine::dos::delete_file(e.machine, name);
    if (deleted != machine::DosError::none) raise_dos_error(deleted);
  }
  end_form_a(e);
}

void file_choice(core::Editor& e, char choice) {
  const std::string name = ask_menu_file_name(e);
  if (e.outcome.prompt_cancelled) return end_form_a(e);
  // W is let through without the test, as the file it writes may not exist yet.
  if (choice != 'W' && !file_present(e, name)) {
    screen::show_message(e, screen::message::file_not_found);
    e.console.get_key();
    return end_form_b(e);
  }
  if (choice == 'E') return erase_file(e, name);
  // The result picks the way out: true redraws the whole screen, false just the status line.
  const bool done = choice == 'R' ? read_section(e, name) : write_section(e, name);
  if (done) return end_form_b(e);
  end_form_a(e);
}

// The menu's choices and what each one does.
struct Choice {
  char letter;
  void (*run)(core::Editor&);
};
// The lambdas capture nothing and so convert to plain function pointers. A new choice needs its
// capital letter here and a larger array size.
constexpr std::array<Choice, 6> choices{{
    {'R', [](core::Editor& e) { file_choice(e, 'R'); }},
    {'W', [](core::Editor& e) { file_choice(e, 'W'); }},
    {'E', [](core::Editor& e) { file_choice(e, 'E'); }},
    {'D', list_directory},
    {'B', switch_buffers},
    {'K', close_alternate},
}};

const Choice* find_choice(const std::string& answer) {
  for (const Choice& c : choices) {
    // An empty or longer answer matches nothing, and the menu asks again.
    if (answer.size() == 1 && answer[0] == c.letter) return &c;
  }
  return nullptr;
}

}  // namespace

void empty_alternate_buffer(core::Editor& e) {
  core::EditBuffer& b = e.buffers[alternate];
  // Covers slots in use and slots freed: 10 lines and 3 free slots clear 1 to 13. Both counts must
  // be read before the record is reset below.
  const int used_slots = b.line_count + b.free_slot_count;
  for (int slot = 1; slot <= used_slots; ++slot) {
    store::store_put_string(e.store, alternate, slot, "");
    store::store_put_integer(e.store, store::alternate_stack_array, slot, 0);
    store::store_put_integer(e.store, store::saved_line_map_array, slot, 0);
  }
  const int logged_disk = b.logged_disk;
  const std::string path = b.path;
  const int max_lines = b.max_lines;
  // The reset empties file_name, which is how switch_buffer and close_alternate tell that the
  // buffer is closed. max_lines is carried over because the arrays keep their size.
  b = core::EditBuffer{};
  b.logged_disk = logged_disk;
  b.path = path;
  b.max_lines = max_lines;
}

void file_operation(core::Editor& e) {
  // Comes first, so that each return below and an error raised by a choice restore the location.
  LocationGuard guard(e);
  const Choice* choice = nullptr;
  while (choice == nullptr) {
    const std::string answer = ask_upper(e, screen::prompt::file_operation, e.menu.last_choice);
    if (e.outcome.prompt_cancelled) return end_form_a(e);
    choice = find_choice(answer);
  }
  // Stored before the choice runs, so it is the next default even if the choice raises.
  e.menu.last_choice = std::string(1, choice->letter);
  choice->run(e);
}

}  // namespace files
