// Typing in CHANGE and INSERT mode.
#pragma once

#include "core/editor.hpp"

namespace core {

// The key handler of CHANGE and INSERT mode: command keys run their command, backspace is
// handled here, any other key is typed with type_character.
void handle_text_mode(Editor& e);

// Enters e.key_text (one character) at the cursor: overtyped in CHANGE mode, inserted in
// INSERT mode, after filling blanks when the cursor stands beyond the line's end; then draws
// the line and moves the cursor right. An empty buffer gets its line 1 first. INSERT typing
// into a line longer than 32000 characters only sounds the bell; a line that would pass
// 32767 characters raises error_code::text_too_long with the line unchanged.
void type_character(Editor& e);

}  // namespace core
