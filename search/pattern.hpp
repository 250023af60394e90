// The search pattern language. Each element matches one character: "\c" exactly c, "?" any
// character, "#" a digit, "!" a character whose code AND 5Fh is 65..90 (letters, and codes
// 193..218 and 225..250), anything else itself. A "\" at the very end is ignored.
// Matching compares codes exactly; callers upper-case both sides for a search.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search {

// A pattern taken apart once, for matching many lines.
class Pattern {
 public:
  explicit Pattern(std::string_view pattern);

  // Characters one match covers: the pattern's length less its escape characters.
  int length() const { return static_cast<int>(elements_.size()); }
  // The first 1-based column q >= start (start >= 1) at which the pattern matches `text`
  // entirely within it; 0 when there is none, when the text is empty or the pattern has no
  // element, or when start lies beyond the text. Overlapping candidates are all tried.
  int find(std::string_view text, int start) const;

 private:
  enum class Kind { exact, any, digit, letter };
  struct Element {
    Kind kind;
    char character;  // for Kind::exact
  };
  static bool matches(const Element& element, unsigned char c);
  bool matches_at(std::string_view text, std::size_t at) const;

  std::vector<Element> elements_;
  std::string literal_;  // the characters to find when every element is exact
  bool has_wildcard_ = false;
};

// Pattern(pattern).length() and Pattern(pattern).find(text, start).
int match_length(std::string_view pattern);
int find_pattern(std::string_view pattern, std::string_view text, int start);

// a..z become A..Z; every other byte stays.
std::string upper_cased(std::string text);

}  // namespace search
