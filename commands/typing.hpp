// Typing in CHANGE and INSERT mode.
#pragma once

#include "core/editor.hpp"

namespace core {

// The key last read is backspace (08h).
bool is_backspace(const Editor& e);
// CHANGE mode blanks the character left of the cursor and stays on it; INSERT mode removes
// it (in a UTF-8 file held as its bytes, with all its bytes). Column 0 does nothing, also in
// a shifted window.
void backspace(Editor& e);

// Enters e.keys.text (one character) at the cursor: overtyped in CHANGE mode, inserted in
// INSERT mode, after filling blanks when the cursor stands beyond the line's end; then draws
// the line and moves the cursor right. An empty buffer gets its line 1 first. INSERT typing
// into a line longer than 32000 characters only sounds the bell; a line that would pass
// 32767 characters raises error_code::text_too_long with the line unchanged.
void type_character(Editor& e);

}  // namespace core
