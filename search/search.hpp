// The ^S command: the next match of the search pattern in the search range.
#pragma once

#include "core/editor.hpp"

namespace search {

// Command 25. Searches from the cursor (or from the start of the range when the cursor is
// above it) to `e.search.last`, showing each line number on the status row, and puts the
// cursor on the first character of the match. Does nothing before the first S or when the
// cursor is past the range. Without a match the cursor rests on the last line searched.
void search_next(core::Editor& e);

// Writes a line number being searched at row 0, column 46 in the status attribute.
void show_searched_line(core::Editor& e, int line);

}  // namespace search
