// Line numbers in the text window (N in COMMAND mode, ^N).
#pragma once

#include "core/editor.hpp"

namespace screen {

// Commands 20 and 46: number_width 0 <-> 5, window redrawn; the cursor stays on its text column.
void toggle_line_numbers(core::Editor& e);

}  // namespace screen
