// Command F: the file-operation menu. R reads a section of a file or of a buffer, W writes a
// section, E erases a file, D lists a directory, B switches buffers, K closes the alternate
// buffer. The current buffer's logged_disk and path are the same after the menu as before it,
// on every way out.
#pragma once

#include "core/editor.hpp"

namespace files {

void file_operation(core::Editor& e);

// Empties the alternate buffer's slots, free-slot stack and saved line map and clears its
// record: the buffer is closed (its store arrays stay for the next opening).
void empty_alternate_buffer(core::Editor& e);

}  // namespace files
