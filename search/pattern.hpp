// The search pattern language. Each element matches one character: "\c" exactly c, "?" any
// character, "#" a digit, "!" a character whose code AND 5Fh is 65..90 (letters, and codes
// 193..218 and 225..250), anything else itself. A "\" at the very end is ignored.
// Matching compares codes exactly; callers upper-case both sides for a search.
#pragma once

#include <string>
#include <string_view>

namespace search {

// Characters one match covers: the pattern's length less its escape characters.
int match_length(std::string_view pattern);

// The first 1-based column q >= start (start >= 1) at which the pattern matches `text`
// entirely within it; 0 when there is none, when the text or the pattern is empty (or has no
// element), or when start lies beyond the text. Overlapping candidates are all tried.
int find_pattern(std::string_view pattern, std::string_view text, int start);

// a..z become A..Z; every other byte stays.
std::string upper_cased(std::string text);

}  // namespace search
