// Pattern matching. A pattern without wildcards is matched as a plain text with the library's
// substring search, so a search costs about one pass over the line; patterns with wildcards
// try each candidate column and stop at the first element that fails.
#include "search/pattern.hpp"

#include <algorithm>

namespace search {

Pattern::Pattern(std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    Element element{Kind::exact, pattern[i]};
    switch (pattern[i]) {
      case '?': element.kind = Kind::any; break;
      case '#': element.kind = Kind::digit; break;
      case '!': element.kind = Kind::letter; break;
      case '\\':
        if (i + 1 == pattern.size()) return;  // a trailing escape escapes nothing
        element.character = pattern[++i];
        break;
      default: break;
    }
    elements_.push_back(element);
    if (element.kind == Kind::exact)
      literal_ += element.character;
    else
      has_wildcard_ = true;
  }
}

bool Pattern::matches(const Element& element, unsigned char c) {
  switch (element.kind) {
    case Kind::any: return true;
    case Kind::digit: return c >= '0' && c <= '9';
    case Kind::letter: return (c & 0x5F) >= 'A' && (c & 0x5F) <= 'Z';
    case Kind::exact: return static_cast<char>(c) == element.character;
  }
  return false;
}

bool Pattern::matches_at(std::string_view text, std::size_t at) const {
  for (std::size_t i = 0; i < elements_.size(); ++i)
    if (!matches(elements_[i], static_cast<unsigned char>(text[at + i]))) return false;
  return true;
}

int Pattern::find(std::string_view text, int start) const {
  if (start < 1 || static_cast<std::size_t>(start) > text.size()) return 0;
  const std::size_t length = elements_.size();
  if (length == 0 || length > text.size()) return 0;
  const std::size_t first = static_cast<std::size_t>(start) - 1;
  if (!has_wildcard_) {
    const std::size_t at = text.find(literal_, first);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  }
  for (std::size_t at = first; at + length <= text.size(); ++at)
    if (matches_at(text, at)) return static_cast<int>(at) + 1;
  return 0;
}

int match_length(std::string_view pattern) { return Pattern(pattern).length(); }

int find_pattern(std::string_view pattern, std::string_view text, int start) {
  return Pattern(pattern).find(text, start);
}

std::string upper_cased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

}  // namespace search
