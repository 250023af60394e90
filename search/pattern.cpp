// Pattern matching. A pattern without wildcards is matched as a plain text with the library's
// substring search, so a search costs about one pass over the line; patterns with wildcards
// try each candidate column and stop at the first element that fails.
#include "search/pattern.hpp"

#include <algorithm>
#include <vector>

namespace search {

namespace {

enum class Kind { exact, any, digit, letter };

struct Element {
  Kind kind;
  char character;  // for Kind::exact
};

struct Compiled {
  std::vector<Element> elements;
  std::string literal;  // the characters to find when every element is exact
  bool has_wildcard = false;
};

Kind kind_of(char c) {
  switch (c) {
    case '?': return Kind::any;
    case '#': return Kind::digit;
    case '!': return Kind::letter;
    default: return Kind::exact;
  }
}

Compiled compile(std::string_view pattern) {
  Compiled p;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    Element element{kind_of(pattern[i]), pattern[i]};
    if (pattern[i] == '\\') {
      if (i + 1 == pattern.size()) break;  // a trailing escape escapes nothing
      element = {Kind::exact, pattern[++i]};
    }
    p.elements.push_back(element);
    if (element.kind == Kind::exact)
      p.literal += element.character;
    else
      p.has_wildcard = true;
  }
  return p;
}

bool matches(const Element& element, unsigned char c) {
  switch (element.kind) {
    case Kind::any: return true;
    case Kind::digit: return c >= '0' && c <= '9';
    case Kind::letter: return (c & 0x5F) >= 'A' && (c & 0x5F) <= 'Z';
    case Kind::exact: return static_cast<char>(c) == element.character;
  }
  return false;
}

bool matches_at(const Compiled& p, std::string_view text, std::size_t at) {
  for (std::size_t i = 0; i < p.elements.size(); ++i)
    if (!matches(p.elements[i], static_cast<unsigned char>(text[at + i]))) return false;
  return true;
}

}  // namespace

int match_length(std::string_view pattern) {
  return static_cast<int>(compile(pattern).elements.size());
}

int find_pattern(std::string_view pattern, std::string_view text, int start) {
  if (start < 1 || static_cast<std::size_t>(start) > text.size()) return 0;
  const Compiled p = compile(pattern);
  const std::size_t length = p.elements.size();
  if (length == 0 || length > text.size()) return 0;
  const std::size_t first = static_cast<std::size_t>(start) - 1;
  if (!p.has_wildcard) {
    const std::size_t at = text.find(p.literal, first);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  }
  for (std::size_t at = first; at + length <= text.size(); ++at)
    if (matches_at(p, text, at)) return static_cast<int>(at) + 1;
  return 0;
}

std::string upper_cased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

}  // namespace search
