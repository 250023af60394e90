// Tab stops and tabulation. The stops are one list for both buffers, e.typing.tab_stops: 1-based
// columns in ascending order joined by "." ("5.10.30"); empty means a stop every 8 columns
// (9, 17, 25, ...). After the last listed stop, stops continue every 8 columns from it.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace edit {

// The first stop in force after 1-based column `column`.
int next_tab_stop(const std::string& tab_stops, int column);
// `text` with every tab character replaced by 1..8 blanks up to the next column 1 + 8k,
// whatever stops are set. Raises the text-handling run-time error when the result would
// exceed 32767 characters.
std::string expand_tabs(const std::string& text);

// 15: the cursor to the next stop; in INSERT mode the gap is filled with blanks (the bell
// and no change when the line would pass 32000 characters).
void tab_command(core::Editor& e);
// 26: sets a stop at the cursor's column, or clears the one standing there.
void set_tab_stop(core::Editor& e);
// 52: T, asks D (clear every stop) or X (expand the tabs of every line, stopping early when
// a key is waiting).
void tabulate(core::Editor& e);

}  // namespace edit
