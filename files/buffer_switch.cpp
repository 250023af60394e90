// Switching buffers, opening the alternate buffer when it is not open. The current buffer's
// line map is always in `line_map`; the other open buffer's map waits in store array
// `store::saved_line_map_array`.
#include "files/buffer_switch.hpp"

#include <algorithm>

#include "core/run_error.hpp"
#include "core/paths.hpp"
#include "files/text_file.hpp"
#include "screen/messages.hpp"
#include "screen/screen.hpp"
#include "store/buffer_sizing.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace files {

namespace {

constexpr int alternate_factor_percent = 8;

void exchange_line_maps(core::Editor& e) {
  const int m = std::max(e.buffers[0].line_count, e.buffers[1].line_count);
  for (int i = 1; i <= m; ++i) {
    const std::int16_t saved = store::store_get_integer(e.store, store::saved_line_map_array, i);
    store::store_put_integer(e.store, store::saved_line_map_array, i, e.line_map[i]);
    e.line_map[i] = saved;
  }
}

// The alternate buffer's arrays, once: its capacity comes from what is free now.
void create_alternate_arrays(core::Editor& e) {
  store::dimension_buffer(e, 1, alternate_factor_percent);
  store::store_dim_integers(e.store, store::saved_line_map_array,
                     static_cast<std::uint16_t>(e.buffers[0].max_lines));
  e.alternate_arrays_exist = true;
}

void save_primary_line_map(core::Editor& e) {
  for (int i = 1; i <= e.buffers[0].line_count; ++i)
    store::store_put_integer(e.store, store::saved_line_map_array, i, e.line_map[i]);
}

// Finishes opening after the read: new file or backup name, cursor on line 1.
void finish_opening(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (e.outcome.op_result > 0) {
    b.is_new_file = true;
    b.line_count = 0;
  } else {
    b.backup_name = core::backup_name_of(b.file_name);
  }
  b.changed = false;
  screen::clear_screen(e);
  b.current_line = 1;
  b.cursor_row = 1;
  b.cursor_column = 0;
  b.mode = core::Mode::command;
}

// Reads the newly named file into the current buffer and puts the cursor on line 1. A file
// loaded only in part is reported by the reader after the loading, with the buffer marked
// cannot_save: the buffer is opened and shown all the same before the report goes on.
void load_opened_buffer(core::Editor& e) {
  try {
    read_buffer_file(e);
  } catch (const core::RunError&) {
    finish_opening(e);
    report_opened(e);
    screen::draw_window(e, 1);
    throw;
  }
  finish_opening(e);
  report_opened(e);
}

}  // namespace

void switch_buffer(core::Editor& e) {
  e.current_buffer = 1 - e.current_buffer;
  if (!e.buffer().file_name.empty()) {
    exchange_line_maps(e);
    return;
  }
  core::select_drive(e, e.startup.disk);
  core::change_directory(e, e.startup.path);
  screen::ask_file_name(e);
  if (e.buffer().file_name.empty()) {
    e.current_buffer = 0;
    return;
  }
  if (!e.alternate_arrays_exist) {
    try {
      create_alternate_arrays(e);
    } catch (const core::RunError&) {
      // Without its arrays the buffer cannot hold lines, and line_map still holds the
      // primary buffer's: leave the alternate buffer closed and the primary one current.
      e.buffer().file_name.clear();
      e.current_buffer = 0;
      throw;
    }
  }
  save_primary_line_map(e);
  load_opened_buffer(e);
}

}  // namespace files
