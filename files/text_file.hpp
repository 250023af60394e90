// Reading and writing buffers in the text-file format, with the backup.
#pragma once

#include "core/editor.hpp"

namespace files {

// Loads the current buffer's file (current directory) after its line_count and notes its
// convention in file_convention (lf when absent). op_result 0 = read, 2 = absent.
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
// The convention a file is written in under the editor's choice of line ends; `seen` is the
// convention of the file written to (for a buffer, of the file it was read from).
core::TextConvention written_convention(const core::Editor& e, core::TextConvention seen);

}  // namespace files
