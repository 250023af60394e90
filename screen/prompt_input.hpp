// The prompt-line input field on row 0.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace screen {

enum FieldType : int { number_field = 1, file_name_field = 2, text_field = 3 };

// Reads an answer at (0, column); sets e.prompt_cancelled on ESC. Returns the text also when
// cancelled.
std::string read_field(core::Editor& e, int type, int column, int max_length,
                       const std::string& initial);

// A number field's answer as a number (digits only; empty = 0).
int field_number(const std::string& answer);

}  // namespace screen
