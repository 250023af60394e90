#include "files/text_file.hpp"

#include "core/error_codes.hpp"
#include "core/run_error.hpp"
#include "files/dialogue.hpp"
#include "files/dos_file.hpp"
#include "files/paths.hpp"
#include "screen/messages.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace files {

using machine::DosError;

namespace {

constexpr int sign_on_reading_row = 4;

// The start-up load of the file named on the command line reports on the sign-on screen;
// every other load on row 0.
void show_reading(core::Editor& e) {
  if (!e.started_with_name || e.current_buffer != 0) {
    screen::show_message(e, message::reading);
    return;
  }
  screen::put_at(e, sign_on_reading_row, 0, e.build.alert_attribute,
                 screen::message_text(e, message::reading));
}

void refuse_more_lines(core::Editor& e) {
  screen::clear_screen(e);
  screen::show_message(e, message::lines_exceeded);
  e.console.get_key();
}

// Appends the file's lines to the current buffer; false when max_lines stopped the reading.
// In a freshly opened buffer line k lives in slot k.
bool load_lines(core::Editor& e, core::EditBuffer& b, LineReader& reader) {
  std::string line;
  while (reader.next_line(line)) {
    if (b.line_count + 1 > b.max_lines) {
      refuse_more_lines(e);
      return false;
    }
    const int slot = b.line_count + 1;
    store::store_put_string(e.store, e.current_buffer, slot, line);
    e.line_map[slot] = static_cast<std::int16_t>(slot);
    b.line_count = slot;
  }
  return true;
}

void enter_buffer_directory(core::Editor& e, const core::EditBuffer& b) {
  select_drive(e, b.logged_disk);
  change_directory(e, b.path);
  // The file's directory is gone: writing anywhere else would be a silent surprise.
  if (e.op_result != 0) core::raise_error(core::error_code::file_missing);
  e.op_result = 0;
}

// Keeps the file's previous version under backup_name. Nothing happens when the file is not
// there: a save that failed for lack of space left the previous version in the backup alone,
// which must not be removed now. Nor when the file's own name is its backup name.
void make_backup(core::Editor& e, const core::EditBuffer& b) {
  if (b.backup_name.empty() || b.backup_name == b.file_name) return;
  if (!file_exists(e, b.file_name)) return;
  // Creating the old backup first makes its removal succeed whether it existed or not.
  create_tracked(e, b.backup_name);
  close_quietly(e);
  const DosError deleted = machine::dos::delete_file(e.machine, b.backup_name);
  if (deleted != DosError::none) raise_dos_error(deleted);
  const DosError renamed = machine::dos::rename_file(e.machine, b.file_name, b.backup_name);
  if (renamed != DosError::none && renamed != DosError::file_not_found) raise_dos_error(renamed);
}

bool write_all_lines(core::Editor& e, const core::EditBuffer& b) {
  RecordWriter writer(tracked_sink(e), written_convention(e, b.file_convention));
  for (int line = 1; line <= b.line_count; ++line) {
    if (!writer.write_line(store::line_view(e, line))) return false;
  }
  return writer.finish();
}

}  // namespace

bool file_present(core::Editor& e, const std::string& name) {
  const auto opened = machine::dos::open_file(e.machine, name, machine::OpenMode::read);
  if (opened.error == DosError::file_not_found || opened.error == DosError::path_not_found) {
    return false;
  }
  // Present but unreadable: the reading that follows raises the refusal.
  if (opened.error != DosError::none) return true;
  e.open_file_number = 1;
  e.open_file_handle = opened.handle;
  const std::uint32_t length = tracked_file_length(e);
  close_quietly(e);
  return length > 0;
}

core::TextConvention written_convention(const core::Editor& e, core::TextConvention seen) {
  switch (e.line_ends) {
    case core::LineEnds::dos: return core::TextConvention::dos;
    case core::LineEnds::lf: return core::TextConvention::lf;
    case core::LineEnds::keep: break;
  }
  return seen;
}

void read_buffer_file(core::Editor& e) {
  e.op_result = 0;
  core::EditBuffer& b = e.buffer();
  b.file_convention = core::TextConvention::lf;
  if (!file_present(e, b.file_name)) {
    e.op_result = 2;
    return;
  }
  show_reading(e);
  const int cannot_save_before = b.cannot_save;
  const core::CannotSave why_before = b.cannot_save_why;
  b.cannot_save = 1;  // until the whole text is in: a part of a file must never replace it
  b.cannot_save_why = core::CannotSave::not_opened;
  open_tracked(e, b.file_name, machine::OpenMode::read);
  b.cannot_save_why = core::CannotSave::not_read_whole;
  LineReader reader(tracked_source(e));
  const bool complete = load_lines(e, b, reader);
  const bool trailing = complete && reader.text_after_end();
  close_quietly(e);
  b.changed = false;
  b.file_convention = reader.convention();
  const bool altered = reader.long_line_seen() || trailing;
  b.cannot_save = complete && !altered ? cannot_save_before : 1;
  b.cannot_save_why = complete && !altered ? why_before : core::CannotSave::not_read_whole;
  if (reader.long_line_seen()) core::raise_error(core::error_code::line_too_long);
  if (trailing) core::raise_error(core::error_code::text_after_end);
}

void write_buffer_file(core::Editor& e) {
  e.op_result = 0;
  core::EditBuffer& b = e.buffer();
  enter_buffer_directory(e, b);
  if (b.is_new_file == 0) make_backup(e, b);
  create_tracked(e, b.file_name);
  if (!write_all_lines(e, b) || commit_and_close(e) == DosError::disk_full) {
    close_quietly(e);
    machine::dos::delete_file(e.machine, b.file_name);
    e.op_result = 1;
    report_disk_full(e);
    return;
  }
  b.changed = false;
}

void report_opened(core::Editor& e) {
  if (e.hooks.opened) e.hooks.opened(e, e.current_buffer);
}

void keep_unsaved_text(core::Editor& e, int buffer) {
  const core::EditBuffer& b = e.buffers[buffer];
  if (b.file_name.empty() || b.cannot_save == 0 || !b.changed || !e.hooks.dropping) return;
  e.hooks.dropping(e, buffer);
}

}  // namespace files
