/*
 * Takes the editor from program entry to its first edit screen. start_up runs the steps in a fixed
 * order on the shared Editor, and only a line store without memory stops it. name_the_file settles
 * the buffer's file name before read_the_file derives the backup name from it, and the window is
 * drawn last, once the text is in.
 */
#include "commands/startup.hpp"

#include "core/key_input.hpp"
#include "commands/main_loop.hpp"
#include "core/run_error.hpp"
#include "core/settings_file.hpp"
#include "core/paths.hpp"
#include "files/text_file.hpp"
#include "machine/dos.hpp"
#include "screen/messages.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace core {
namespace {

constexpr std::uint16_t all_memory = 65535;  // paragraphs: as many as DOS will give
constexpr int banner_seconds = 2;
constexpr std::uint8_t hidden_cursor_start = 0x10, hidden_cursor_end = 0;
constexpr std::uint8_t command_cursor_start = 0x60, command_cursor_end = 11;

// A run-time error in one step is reported like any other, and start-up then goes on with the
// next step instead of being left half done.
template <class Step>
void guarded(Editor& e, Step step) {
  // Only RunError is caught; any other exception leaves start_up.
  try {
    step();
  } catch (const RunError& error) {
    error_handler(e, error.code);
  }
}

bool open_line_store(Editor& e) {
  if (store::store_init(e.store, e.machine, all_memory) == 0) return true;
  e.stop_message = "not enough memory for the line store";
  e.exit_status = 1;
  return false;
}

void show_banner(Editor& e) {
  e.console.set_cursor_shape(hidden_cursor_start, hidden_cursor_end);
  screen::clear_screen(e);
  screen::put_at(e, 0, 0, e.build.list_attribute, "MERIVEX Programming Editor");
  screen::put_at(e, 2, 0, e.build.list_attribute, e.build.version_text);
}

void load_key_recordings(Editor& e) {
  // The current directory is saved before the move to the root, because the last step needs it to
  // return.
  e.startup.disk = core::current_drive(e);
  e.startup.path = core::current_directory(e);
  core::change_directory(e, "\\");
  // Guarded on its own so that a failed read still reaches the directory change below; otherwise
  // the editor would stay in the root.
  guarded(e, [&] { read_settings_file(e); });
  core::change_directory(e, e.startup.path);
}

std::string upper_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The command-line name if it is usable, else asked for until a usable one is given.
void name_the_file(Editor& e) {
  EditBuffer& b = e.buffer();
  const std::string tail = command_line_name(e);
  e.startup.with_name = !tail.empty();
  if (e.startup.with_name) {
    const std::string bare = core::split_file_name(e, upper_case(tail));
    // A tail that fails to split, or that leaves no bare name, falls through to the prompt.
    if (e.outcome.op_result == 0 && !bare.empty()) {
      b.file_name = bare;
      return;
    }
  }
  // The guard sits inside the loop, so an error while asking is reported and, with the name still
  // empty, the question is repeated.
  do {
    guarded(e, [&] { screen::ask_file_name(e); });
  } while (b.file_name.empty());
}

void read_the_file(Editor& e) {
  EditBuffer& b = e.buffer();
  // Reset so that a result left by the name check is not taken for a failed read.
  e.outcome.op_result = 0;
  guarded(e, [&] { files::read_buffer_file(e); });
  files::report_opened(e);
  // Any result above 0 starts an empty new file, which gets no backup name here.
  if (e.outcome.op_result > 0) {
    b.is_new_file = true;
    b.line_count = 0;
    return;
  }
  b.backup_name = core::backup_name_of(b.file_name);
}

void show_first_screen(Editor& e) {
  EditBuffer& b = e.buffer();
  e.console.set_cursor_shape(command_cursor_start, command_cursor_end);
  screen::clear_screen(e);
  b.current_line = 1;
  b.cursor_row = 1;
  b.cursor_column = 0;
  b.mode = Mode::command;
  screen::draw_window(e, b.current_line);
  screen::draw_status(e);
}

}  // namespace

std::string command_line_name(Editor& e) {
  const std::string tail = machine::dos::command_tail(e.machine);
  // A tail of "  a.txt " gives "a.txt "; one of blanks only gives an empty string, which makes
  // name_the_file ask.
  const std::size_t first = tail.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : tail.substr(first);
}

bool start_up(Editor& e) {
  if (!open_line_store(e)) return false;
  guarded(e, [&] { store::open_primary_buffer(e); });
  guarded(e, [&] { show_banner(e); });
  wait_seconds(e, banner_seconds);
  guarded(e, [&] { load_key_recordings(e); });
  name_the_file(e);
  read_the_file(e);
  guarded(e, [&] { show_first_screen(e); });
  return true;
}

}  // namespace core
