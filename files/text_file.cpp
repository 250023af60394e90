#include "files/text_file.hpp"

#include <array>
#include <span>

#include "core/error_codes.hpp"
#include "core/run_error.hpp"
#include "files/dialogue.hpp"
#include "files/dos_file.hpp"
#include "core/paths.hpp"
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
  if (!e.startup.with_name || e.current_buffer != 0) {
    screen::show_message(e, screen::message::reading);
    return;
  }
  screen::put_at(e, sign_on_reading_row, 0, e.build.alert_attribute,
                 screen::message_text(e, screen::message::reading));
}

void refuse_more_lines(core::Editor& e) {
  screen::clear_screen(e);
  screen::show_message(e, screen::message::max_lines_exceeded);
  e.console.get_key();
}

// Appends the file's lines to the current buffer; false when max_lines stopped the reading.
// In a freshly opened buffer line k lives in slot k. Every line read is scanned, the refused
// one too.
bool load_lines(core::Editor& e, core::EditBuffer& b, LineReader& reader, CharsetScan& scan) {
  store::StringPuts slots(e.store, e.current_buffer);
  std::string_view line;
  while (reader.next_line(line)) {
    scan.add_line(line, reader.line_ascii());
    if (b.line_count + 1 > b.max_lines) {
      refuse_more_lines(e);
      return false;
    }
    const int slot = b.line_count + 1;
    slots.put(slot, line);
    e.line_map[slot] = static_cast<std::int16_t>(slot);
    b.line_count = slot;
  }
  return true;
}

void enter_buffer_directory(core::Editor& e, const core::EditBuffer& b) {
  select_drive(e, b.logged_disk);
  change_directory(e, b.path);
  // The file's directory is gone: writing anywhere else would be a silent surprise.
  if (e.outcome.op_result != 0) core::raise_error(core::error_code::file_missing);
  e.outcome.op_result = 0;
}

// The file a save writes and its backup. For a symbolic link they are its target's: the
// target gets the text and keeps its backup beside it, named by the target's own name, and
// the link stays as it is. A link that leads nowhere is refused before anything changes.
struct SaveNames {
  std::string file;    // full DOS path
  std::string backup;  // full DOS path; empty: the file is its own backup name
  bool through_link = false;
};

// The buffer's file as a full path in the current directory, which is the buffer's.
std::string own_path(core::Editor& e, const core::EditBuffer& b) {
  const std::string directory = current_directory(e);
  return std::string(1, static_cast<char>('A' + current_drive(e))) + ":" +
         (directory == "\\" ? "" : directory) + "\\" + b.file_name;
}

SaveNames save_names(core::Editor& e, const core::EditBuffer& b) {
  std::string file;
  const DosError error = machine::dos::true_name(e.machine, b.file_name, file);
  if (error != DosError::none) raise_dos_error(error);
  const std::size_t cut = file.rfind('\\') + 1;
  const std::string bare = file.substr(cut);
  const std::string backup = core::backup_name_of(bare);
  return {file, backup == bare ? std::string() : file.substr(0, cut) + backup,
          file != own_path(e, b)};
}

// How the previous version was kept: not at all, renamed to the backup, or copied to it (a
// file with several hard links, which stays where it is and is written in place).
enum class Backup { none, renamed, copied };

// Keeps the file's previous version under its backup name. Nothing happens when the file is
// not there: a save that failed for lack of space left the previous version in the backup
// alone, which must not be removed now. Nor when the file's own name is its backup name.
Backup make_backup(core::Editor& e, const SaveNames& names) {
  if (names.backup.empty()) return Backup::none;
  if (!file_exists(e, names.file)) return Backup::none;
  // Creating the old backup first makes its removal succeed whether it existed or not.
  create_tracked(e, names.backup);
  close_quietly(e);
  const DosError deleted = machine::dos::delete_file(e.machine, names.backup);
  if (deleted != DosError::none) raise_dos_error(deleted);
  const DosError renamed = machine::dos::rename_file(e.machine, names.file, names.backup);
  if (renamed == DosError::file_not_found) return Backup::none;
  if (renamed != DosError::none) raise_dos_error(renamed);
  return file_exists(e, names.file) ? Backup::copied : Backup::renamed;
}

// Copies the backup's bytes back over the file, in place, through the 2048-byte buffer;
// false when that fails too.
bool copy_back(core::Editor& e, const SaveNames& names) {
  namespace dos = machine::dos;
  const dos::HandleResult from = dos::open_file(e.machine, names.backup, machine::OpenMode::read);
  if (from.error != DosError::none) return false;
  const dos::HandleResult to = dos::create_file(e.machine, names.file);
  bool copied = to.error == DosError::none;
  std::array<std::uint8_t, 2048> buffer{};
  while (copied) {
    const dos::CountResult got = dos::read_file(e.machine, from.handle, buffer);
    if (got.error != DosError::none || got.count == 0) {
      copied = got.error == DosError::none;
      break;
    }
    const auto piece = std::span<const std::uint8_t>(buffer.data(), got.count);
    const dos::CountResult put = dos::write_file(e.machine, to.handle, piece);
    copied = put.error == DosError::none && put.count == got.count;
  }
  if (to.error == DosError::none) {
    copied = dos::commit_file(e.machine, to.handle) == DosError::none && copied;
    dos::close_file(e.machine, to.handle);
  }
  dos::close_file(e.machine, from.handle);
  return copied;
}

// After a full disk the file being written is deleted. A file written in place (several
// hard links) gets its previous text back instead, so that no link is left with a part of
// the new one; a link's target gets it back from the backup, so that the link never leads
// nowhere. Either way the next save, once there is room, goes where this one went.
void drop_failed_save(core::Editor& e, const SaveNames& names, Backup backup) {
  if (backup == Backup::copied && copy_back(e, names)) return;
  machine::dos::delete_file(e.machine, names.file);
  if (names.through_link && backup == Backup::renamed)
    machine::dos::rename_file(e.machine, names.backup, names.file);
}

// Puts the lines first..line_count as the buffer's charset holds them: the byte-order mark
// off the file's first line, UTF-8 turned into code page 437 codes.
void hold_characters(core::Editor& e, const core::EditBuffer& b, int first, const CharsetScan& scan) {
  if (first > b.line_count) return;
  const core::TextCharset charset = b.file_form.charset;
  if (b.file_form.byte_order_mark) {
    store::set_line_text(e, first, store::line_text(e, first).substr(byte_order_mark.size()));
  }
  if (charset != core::TextCharset::utf8 || !scan.non_ascii()) return;
  for (int line = first; line <= b.line_count; ++line) {
    const std::string_view text = store::line_view(e, line);
    std::optional<std::string> codes = recode(text, Encoding::utf8, Encoding::code_page);
    // The scan found every character decodable; a line in pieces may still split one.
    if (codes && *codes != text) store::set_line_text(e, line, *codes);
  }
}

}  // namespace

bool file_present(core::Editor& e, const std::string& name) {
  const auto opened = machine::dos::open_file(e.machine, name, machine::OpenMode::read);
  if (opened.error == DosError::file_not_found || opened.error == DosError::path_not_found) {
    return false;
  }
  // Present but unreadable: the reading that follows raises the refusal.
  if (opened.error != DosError::none) return true;
  e.open_file.is_open = true;
  e.open_file.handle = opened.handle;
  const std::uint32_t length = tracked_file_length(e);
  close_quietly(e);
  return length > 0;
}

core::FileForm written_form(const core::Editor& e, core::FileForm seen) {
  switch (e.startup.line_ends) {
    case core::LineEnds::dos:
      seen.line_end = core::LineEnd::crlf;
      seen.end_mark = core::EndMark::filled;
      seen.last_line_ended = true;
      break;
    case core::LineEnds::lf:
      seen.line_end = core::LineEnd::lf;
      seen.end_mark = core::EndMark::none;
      seen.last_line_ended = true;
      break;
    case core::LineEnds::keep: break;
  }
  return seen;
}

core::FileForm new_file_form(const core::Editor& e) {
  core::FileForm form;
  form.charset = decided_charset(CharsetScan{}, e.startup.charset, written_form(e, form).line_end);
  return form;
}

core::FileForm decided_form(const core::Editor& e, const LineReader& reader, const CharsetScan& scan) {
  core::FileForm form = reader.form();
  form.charset = decided_charset(scan, e.startup.charset, written_form(e, form).line_end);
  form.byte_order_mark = form.charset != core::TextCharset::cp437 && scan.starts_with_mark();
  return form;
}

bool write_buffer_text(const core::Editor& e, const core::EditBuffer& b, RecordWriter::Sink sink,
                       const LineAt& line) {
  const core::FileForm form = written_form(e, b.file_form);
  RecordWriter writer(std::move(sink), form);
  return write_text(writer, form, b.file_form.charset, b.line_count, line);
}

void read_buffer_file(core::Editor& e) {
  e.outcome.op_result = 0;
  core::EditBuffer& b = e.buffer();
  b.file_form = new_file_form(e);
  if (!file_present(e, b.file_name)) {
    e.outcome.op_result = 2;
    return;
  }
  show_reading(e);
  const bool cannot_save_before = b.cannot_save;
  const core::CannotSave why_before = b.cannot_save_why;
  b.cannot_save = true;  // until the whole text is in: a part of a file must never replace it
  b.cannot_save_why = core::CannotSave::not_opened;
  open_tracked(e, b.file_name, machine::OpenMode::read);
  b.cannot_save_why = core::CannotSave::not_read_whole;
  LineReader reader(tracked_source(e));
  CharsetScan scan;
  const int first = b.line_count + 1;
  const bool complete = load_lines(e, b, reader, scan);
  for (std::string rest; !complete && reader.next_line(rest);) scan.add_line(rest, reader.line_ascii());
  const bool trailing = complete && reader.text_after_end();
  close_quietly(e);
  b.file_form = decided_form(e, reader, scan);
  hold_characters(e, b, first, scan);
  b.changed = false;
  const bool altered = reader.long_line_seen() || trailing;
  b.cannot_save = complete && !altered ? cannot_save_before : true;
  b.cannot_save_why = complete && !altered ? why_before : core::CannotSave::not_read_whole;
  if (reader.long_line_seen()) core::raise_error(core::error_code::line_too_long);
  if (trailing) core::raise_error(core::error_code::text_after_end);
}

void write_buffer_file(core::Editor& e) {
  e.outcome.op_result = 0;
  core::EditBuffer& b = e.buffer();
  enter_buffer_directory(e, b);
  const SaveNames names = save_names(e, b);
  const Backup backup = !b.is_new_file ? make_backup(e, names) : Backup::none;
  create_tracked(e, names.file);
  const bool written = write_buffer_text(e, b, tracked_sink(e), store::LineViews(e));
  if (!written || commit_and_close(e) == DosError::disk_full) {
    close_quietly(e);
    drop_failed_save(e, names, backup);
    e.outcome.op_result = 1;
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
  if (b.file_name.empty() || !b.cannot_save || !b.changed || !e.hooks.dropping) return;
  e.hooks.dropping(e, buffer);
}

}  // namespace files
