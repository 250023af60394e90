// The prompt-line input field on row 0.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace screen {

enum FieldType : int { number_field = 1, file_name_field = 2, text_field = 3 };

// Reads an answer at (0, column) of at most `max_length` characters, starting from `initial`
// (RETURN at once answers it; the first character typed at the field's start replaces it).
// Number fields take digits, file-name fields digits, A..Z and . \ _ : (one "." and one ":"),
// both upper-case what is typed and answer "" for "." alone; text fields take every
// printable key. Right, Left, Ins (insert mode), Del and backspace edit. ESC sets
// e.outcome.prompt_cancelled = true; the text is returned also then. Keys come through
// core::read_key, so a playing recording can type into the field. Restores the mode's cursor shape.
std::string read_field(core::Editor& e, int type, int column, int max_length,
                       const std::string& initial);

// A number field's answer as a number: its leading digits, at most 32767; "" = 0.
int field_number(const std::string& answer);

}  // namespace screen
