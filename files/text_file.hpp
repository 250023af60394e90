// Reading and writing buffers in the text-file format, with the backup.
#pragma once

#include "core/editor.hpp"
#include "files/charset.hpp"
#include "files/text_format.hpp"

namespace files {

// Loads the current buffer's file (current directory) after its line_count and notes its form
// in file_form (that of a new file when absent), its charset decided from the whole text: a
// UTF-8 file's byte-order mark is kept aside, and one whose characters all have code page 437
// codes is held as those codes. op_result 0 = read, 2 = absent.
void read_buffer_file(core::Editor& e);
// Writes all lines of the current buffer to its file with the backup; op_result 1 = disk full.
void write_buffer_file(core::Editor& e);
// After the current buffer was opened on its file (read, or new): the editor's `opened` hook.
void report_opened(core::Editor& e);
// Before buffer `buffer` is left unsaved: when it is open, changed and marked cannot_save, its
// text goes to the editor's `dropping` hook, the only place it can still be kept.
void keep_unsaved_text(core::Editor& e, int buffer);
// A file is present when it exists with a length above 0.
bool file_present(core::Editor& e, const std::string& name);
// The form a file is written in under the editor's choice of line ends; `seen` is the form of
// the file written to (for a buffer, of the file it was read from). Its charset and
// byte-order mark stay.
core::FileForm written_form(const core::Editor& e, core::FileForm seen);
// The form of a buffer that has no file yet.
core::FileForm new_file_form(const core::Editor& e);
// Decides the charset of a file read with `reader`, whose text `scan` has seen, under the
// editor's choices: the file's whole form as read.
core::FileForm decided_form(const core::Editor& e, const LineReader& reader, const CharsetScan& scan);
// Writes all lines of buffer `buffer` (its line map `line(k)`) in its written form.
bool write_buffer_text(const core::Editor& e, const core::EditBuffer& b, RecordWriter::Sink sink,
                       const LineAt& line);

}  // namespace files
