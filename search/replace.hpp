// The S command (search and replace, with its questions) and ^X (replace the match under the
// cursor and find the next). Lines never grow beyond 32000 characters.
#pragma once

#include "core/editor.hpp"

namespace search {

// Command 51. Asks for the pattern, the replacement, the extent (A, C, L, with the section
// for L) and non-stop or confirmed; ESC at any question ends it in COMMAND mode with the
// answers given so far kept. Non-stop replaces every match in the range; confirmed puts the
// cursor on the first match.
void search_and_replace(core::Editor& e);

// Command 30. When the pattern matches exactly at the cursor, replaces that match, steps the
// cursor past the inserted text and searches on; otherwise nothing (bell at the limit).
void execute_replacement(core::Editor& e);

}  // namespace search
