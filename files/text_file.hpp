// Reading and writing buffers and sections in the DOS text-file format.
#pragma once

#include "core/editor.hpp"

namespace files {

// Loads the current buffer's file (current directory) after its line_count.
// op_result 0 = read, 2 = absent.
void read_buffer_file(core::Editor& e);
// Writes all lines of the current buffer to its file with the backup; op_result 1 = disk full.
void write_buffer_file(core::Editor& e);
// A file is present when it exists with a length above 0.
bool file_present(core::Editor& e, const std::string& name);

}  // namespace files
