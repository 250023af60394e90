// How many colours the terminal has, as its environment tells: COLORTERM, the TERM name and
// the `colors` number of TERM's compiled terminfo entry (read here, without a terminal library).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/render_style.hpp"

namespace host {

// The `colors` number of a compiled terminfo entry (either number format); -1 when the bytes
// are not one or do not give it.
int terminfo_colours(std::string_view compiled);

// The `colors` number of TERM's entry, found where terminfo entries are looked up ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo, /usr/share/terminfo); -1 when
// there is none.
int terminfo_colours_of(const std::string& term);

// True colour where COLORTERM announces it; 256 colours where TERM names them or its entry has
// at least 256; else the 16 indexes. `colorterm` and `term` may be null. The entry's number
// is asked for only when the names do not tell, so most starts read no terminfo file.
ColourMode guess_colour_mode(const char* colorterm, const char* term,
                             const std::function<int()>& terminfo_colours);

}  // namespace host
