#include "files/sections.hpp"

#include <algorithm>
#include <vector>

#include "core/error_codes.hpp"
#include "core/run_error.hpp"
#include "files/dialogue.hpp"
#include "files/dos_file.hpp"
#include "files/text_file.hpp"
#include "screen/messages.hpp"
#include "screen/prompt_input.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace files {

using machine::DosError;

namespace {

// Reads one number field; the answer is returned also when the field was cancelled.
int ask_number(core::Editor& e, int column, int offered) {
  return screen::field_number(
      screen::read_field(e, screen::number_field, column, 4, std::to_string(offered)));
}

// "INSERT AT LINE:"; false when cancelled. A line beyond the end appends.
bool ask_insert_line(core::Editor& e, int& at) {
  screen::show_prompt(e, prompt::insert_at);
  do {
    at = ask_number(e, 16, e.buffer().current_line);
    if (e.prompt_cancelled) return false;
  } while (at < 1);
  at = std::min(at, e.buffer().line_count + 1);
  return true;
}

// Lines first..last (cut to the source's end) of a buffer in memory, taken before anything
// is inserted, so that copying a buffer into itself takes the section as it stood.
std::vector<std::string> buffer_section(core::Editor& e, int source_buffer) {
  const core::EditBuffer& source = e.buffers[source_buffer];
  std::vector<std::string> lines;
  const int last = std::min(source.block_end, source.line_count);
  for (int k = source.block_begin; k <= last; ++k) {
    if (source_buffer == e.current_buffer) {
      lines.push_back(store::line_text(e, k));
    } else {
      const int slot = store::store_get_integer(e.store, store::saved_line_map_array, k);
      lines.push_back(store::store_get_string(e.store, source_buffer, slot));
    }
  }
  return lines;
}

// Lines first..last of a file, as many of them as the file has.
std::vector<std::string> file_section(core::Editor& e, const std::string& name, int first,
                                      int last, bool& long_line_seen) {
  screen::show_message(e, message::reading_file);
  open_tracked(e, name, machine::OpenMode::read);
  LineReader reader(tracked_source(e));
  std::string line;
  for (int k = 1; k < first && reader.next_line(line); ++k) {
  }
  std::vector<std::string> lines;
  for (int k = first; k <= last && reader.next_line(line); ++k) lines.push_back(line);
  close_quietly(e);
  long_line_seen = reader.long_line_seen();
  return lines;
}

// Inserts the lines at `at`; false when nothing was inserted (nothing to insert, or refused).
bool insert_section(core::Editor& e, int at, const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  store::insert_lines(e, at, static_cast<int>(lines.size()));
  if (e.op_result != 0) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    store::set_line_text(e, at + static_cast<int>(i), lines[i]);
  }
  return true;
}

bool write_marked_lines(core::Editor& e, RecordWriter& writer) {
  const core::EditBuffer& b = e.buffer();
  for (int line = b.block_begin; line <= b.block_end; ++line) {
    if (!writer.write_line(store::line_view(e, line))) return false;
  }
  return writer.finish();
}

void write_new_file(core::Editor& e, const std::string& name) {
  create_tracked(e, name);
  // A new file takes the convention of the buffer the section comes from.
  RecordWriter writer(tracked_sink(e), written_convention(e, e.buffer().file_convention));
  if (write_marked_lines(e, writer) && commit_and_close(e) != DosError::disk_full) return;
  close_quietly(e);
  machine::dos::delete_file(e.machine, name);
  report_disk_full(e);
}

// Puts a file that an append could not complete back as it was: its text up to `text_end`,
// then the 1Ah filling up to its old length.
void restore_file(core::Editor& e, const std::string& name, std::uint32_t text_end,
                  std::uint32_t old_length) {
  open_tracked(e, name, machine::OpenMode::read_write);
  seek_tracked(e, text_end);
  const std::vector<std::uint8_t> filling(old_length - text_end, end_of_text_mark);
  const bool restored = truncate_tracked(e) && tracked_sink(e)(filling) &&
                        commit_and_close(e) == DosError::none;
  if (!restored) {
    close_quietly(e);
    core::raise_error(core::error_code::file_io);
  }
}

void append_to_file(core::Editor& e, const std::string& name) {
  open_tracked(e, name, machine::OpenMode::read_write);
  const std::uint32_t old_length = tracked_file_length(e);
  LineReader reader(tracked_source(e));
  // Writing after the end mark would destroy whatever stands behind it.
  if (reader.text_after_end()) {
    close_quietly(e);
    core::raise_error(core::error_code::text_after_end);
  }
  const std::uint32_t text_end = reader.text_end_offset();
  seek_tracked(e, text_end);
  RecordWriter writer(tracked_sink(e), written_convention(e, reader.convention()), text_end);
  // A last line without its line end gets one, so the section starts on a line of its own.
  const bool written = (reader.ends_at_line_start() || writer.write_bytes(writer.line_end())) &&
                       write_marked_lines(e, writer) && truncate_tracked(e);
  if (written && commit_and_close(e) != DosError::disk_full) return;
  close_quietly(e);
  restore_file(e, name, text_end, old_length);
  report_disk_full(e);
}

}  // namespace

bool ask_section(core::Editor& e, core::EditBuffer& marks, int line_count,
                 const SectionRules& rules) {
  screen::show_prompt(e, prompt::section);
  int first = 0;
  do {
    const bool use_one = rules.first_defaults_to_one && marks.block_begin <= 0;
    first = ask_number(e, 19, use_one ? 1 : marks.block_begin);
    marks.block_begin = first;
    if (e.prompt_cancelled) return false;
  } while (first < 1 || (rules.first_within_count && first > line_count));
  int last = 0;
  do {
    const bool use_first = rules.last_defaults_to_first && marks.block_end == 0;
    last = ask_number(e, 43, use_first ? first : marks.block_end);
    marks.block_end = last;
    if (e.prompt_cancelled) return false;
  } while (last < first);
  if (rules.last_cut_to_count && last > line_count) marks.block_end = line_count;
  return true;
}

bool read_section(core::Editor& e, const std::string& name) {
  const int other = 1 - e.current_buffer;
  // The other buffer's file (bare names compared) and the current buffer's own file are
  // copied from memory; any other file is read from the disk.
  const bool from_other = e.buffers[other].file_name == name;
  const bool from_memory = from_other || e.buffer().file_name == name;
  core::EditBuffer& source = from_other ? e.buffers[other] : e.buffer();
  if (!ask_section(e, source, source.line_count, read_rules)) return false;
  int at = 0;
  if (!ask_insert_line(e, at)) return false;
  if (from_memory) {
    const std::vector<std::string> lines = buffer_section(e, from_other ? other : e.current_buffer);
    if (insert_section(e, at, lines)) {
      e.buffer().block_begin = at;
      e.buffer().block_end = at + static_cast<int>(lines.size()) - 1;
    }
    return true;
  }
  bool long_line_seen = false;
  const std::vector<std::string> lines =
      file_section(e, name, source.block_begin, source.block_end, long_line_seen);
  insert_section(e, at, lines);
  e.buffer().block_begin = 0;
  e.buffer().block_end = 0;
  if (long_line_seen) core::raise_error(core::error_code::line_too_long);
  return true;
}

bool write_section(core::Editor& e, const std::string& name) {
  core::EditBuffer& b = e.buffer();
  if (!ask_section(e, b, b.line_count, write_rules)) return false;
  screen::show_message(e, message::writing_file);
  if (file_present(e, name)) {
    append_to_file(e, name);
  } else {
    write_new_file(e, name);
  }
  return true;
}

}  // namespace files
