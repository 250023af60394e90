#include "files/sections.hpp"

#include <algorithm>
#include <vector>

#include "core/error_codes.hpp"
#include "core/key_input.hpp"
#include "core/run_error.hpp"
#include "files/dialogue.hpp"
#include "files/charset.hpp"
#include "files/dos_file.hpp"
#include "files/text_file.hpp"
#include "screen/line_insert.hpp"
#include "screen/messages.hpp"
#include "screen/prompt_input.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace files {

using machine::DosError;

namespace {

// Reads number field `index` of the prompt; the answer is returned also when the field was
// cancelled.
int ask_number(core::Editor& e, int prompt, int index, int offered) {
  return screen::field_number(screen::read_prompt_field(e, prompt, index, std::to_string(offered)));
}

// "INSERT AT LINE:"; false when cancelled. A line beyond the end appends.
bool ask_insert_line(core::Editor& e, int& at) {
  screen::show_prompt(e, screen::prompt::insert_at_line);
  do {
    at = ask_number(e, screen::prompt::insert_at_line, 0, e.buffer().current_line);
    if (e.outcome.prompt_cancelled) return false;
  } while (at < 1);
  at = std::min(at, e.buffer().line_count + 1);
  return true;
}

// The lines turned from encoding `from` into the current buffer's charset; false (the lines
// partly turned) when one has a character that buffer cannot hold.
bool hold_in_current_buffer(core::Editor& e, std::vector<std::string>& lines, Encoding from) {
  const Encoding to = buffer_encoding(e.buffer().file_form.charset);
  for (std::string& line : lines) {
    std::optional<std::string> held = recode(line, from, to);
    if (!held) return false;
    line = std::move(*held);
  }
  return true;
}

// Lines first..last (cut to the source's end) of a buffer in memory, taken before anything
// is inserted, so that copying a buffer into itself takes the section as it stood. Lines of
// the other buffer come in the current buffer's charset.
std::vector<std::string> buffer_section(core::Editor& e, int source_buffer, bool& refused) {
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
  refused = !hold_in_current_buffer(e, lines, buffer_encoding(source.file_form.charset));
  return lines;
}

// Lines first..last of a file, as many of them as the file has, in the current buffer's
// charset. The whole file is read, so that its charset is decided from all of its text.
std::vector<std::string> file_section(core::Editor& e, const std::string& name, int first,
                                      int last, bool& long_line_seen, bool& refused) {
  screen::show_message(e, screen::message::reading_file);
  open_tracked(e, name, machine::OpenMode::read);
  LineReader reader(tracked_source(e));
  CharsetScan scan;
  std::vector<std::string> lines;
  std::string line;
  for (int k = 1; reader.next_line(line); ++k) {
    scan.add_line(line, reader.line_ascii());
    if (k >= first && k <= last) lines.push_back(line);
  }
  close_quietly(e);
  long_line_seen = reader.long_line_seen();
  const core::FileForm form = decided_form(e, reader, scan);
  if (form.byte_order_mark && first == 1 && !lines.empty()) lines[0].erase(0, byte_order_mark.size());
  refused = !hold_in_current_buffer(e, lines, file_encoding(form.charset));
  return lines;
}

// Inserts the lines at `at`; false when nothing was inserted (nothing to insert, or refused).
bool insert_section(core::Editor& e, int at, const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  screen::insert_lines(e, at, static_cast<int>(lines.size()));
  if (e.outcome.op_result != 0) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    store::set_line_text(e, at + static_cast<int>(i), lines[i]);
  }
  return true;
}

// Line k of the marked block, k from 1.
LineAt marked_line(core::Editor& e) {
  return [&e](int k) { return store::line_view(e, e.buffer().block_begin + k - 1); };
}

int marked_count(const core::Editor& e) { return e.buffer().block_end - e.buffer().block_begin + 1; }

// The marked lines into a file of `form`, after its text when appending.
bool write_marked_lines(core::Editor& e, RecordWriter& writer, const core::FileForm& form) {
  return write_text(writer, form, e.buffer().file_form.charset, marked_count(e), marked_line(e));
}

void write_new_file(core::Editor& e, const std::string& name) {
  create_tracked(e, name);
  // A new file takes the form of the buffer the section comes from, every line ended.
  core::FileForm form = written_form(e, e.buffer().file_form);
  form.last_line_ended = true;
  RecordWriter writer(tracked_sink(e), form);
  if (write_marked_lines(e, writer, form) && commit_and_close(e) != DosError::disk_full) return;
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

// The form of the file open for appending, read to its end (its charset decided from all of
// its text); the reader is left after the end of the text.
core::FileForm appended_form(core::Editor& e, LineReader& reader) {
  CharsetScan scan;
  for (std::string line; reader.next_line(line);) scan.add_line(line, reader.line_ascii());
  // Writing after the end mark would destroy whatever stands behind it.
  if (reader.text_after_end()) {
    close_quietly(e);
    core::raise_error(core::error_code::text_after_end);
  }
  core::FileForm form = written_form(e, decided_form(e, reader, scan));
  form.byte_order_mark = false;  // the file has its own, if any
  form.last_line_ended = true;
  return form;
}

// Appends the marked lines; a line holding a character the file cannot hold leaves the
// file untouched and sounds the bell.
void append_to_file(core::Editor& e, const std::string& name) {
  open_tracked(e, name, machine::OpenMode::read_write);
  const std::uint32_t old_length = tracked_file_length(e);
  LineReader reader(tracked_source(e));
  const core::FileForm form = appended_form(e, reader);
  if (!recodable_lines(e.buffer().file_form.charset, form.charset, marked_count(e), marked_line(e))) {
    close_quietly(e);
    core::sound_bell(e);
    return;
  }
  const std::uint32_t text_end = reader.text_end_offset();
  seek_tracked(e, text_end);
  RecordWriter writer(tracked_sink(e), form, text_end);
  // A last line without its line end gets one, so the section starts on a line of its own.
  const bool written = (reader.ends_at_line_start() || writer.write_bytes(writer.line_end())) &&
                       write_marked_lines(e, writer, form) && truncate_tracked(e);
  if (written && commit_and_close(e) != DosError::disk_full) return;
  close_quietly(e);
  restore_file(e, name, text_end, old_length);
  report_disk_full(e);
}

}  // namespace

bool ask_section(core::Editor& e, core::EditBuffer& marks, int line_count,
                 const SectionRules& rules) {
  screen::show_prompt(e, screen::prompt::section);
  int first = 0;
  do {
    const bool use_one = rules.first_defaults_to_one && marks.block_begin <= 0;
    first = ask_number(e, screen::prompt::section, 0, use_one ? 1 : marks.block_begin);
    marks.block_begin = first;
    if (e.outcome.prompt_cancelled) return false;
  } while (first < 1 || (rules.first_within_count && first > line_count));
  int last = 0;
  do {
    const bool use_first = rules.last_defaults_to_first && marks.block_end == 0;
    last = ask_number(e, screen::prompt::section, 1, use_first ? first : marks.block_end);
    marks.block_end = last;
    if (e.outcome.prompt_cancelled) return false;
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
  bool refused = false;
  if (from_memory) {
    const std::vector<std::string> lines = buffer_section(e, from_other ? other : e.current_buffer, refused);
    if (refused) {
      core::sound_bell(e);
      return true;
    }
    if (insert_section(e, at, lines)) {
      e.buffer().block_begin = at;
      e.buffer().block_end = at + static_cast<int>(lines.size()) - 1;
    }
    return true;
  }
  bool long_line_seen = false;
  const std::vector<std::string> lines =
      file_section(e, name, source.block_begin, source.block_end, long_line_seen, refused);
  if (refused) {
    core::sound_bell(e);
  } else {
    insert_section(e, at, lines);
  }
  e.buffer().block_begin = 0;
  e.buffer().block_end = 0;
  if (long_line_seen) core::raise_error(core::error_code::line_too_long);
  return true;
}

bool write_section(core::Editor& e, const std::string& name) {
  core::EditBuffer& b = e.buffer();
  if (!ask_section(e, b, b.line_count, write_rules)) return false;
  screen::show_message(e, screen::message::writing_to_file);
  if (file_present(e, name)) {
    append_to_file(e, name);
  } else {
    write_new_file(e, name);
  }
  return true;
}

}  // namespace files
