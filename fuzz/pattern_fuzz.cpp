// find_pattern against a plain reference matcher written from the pattern rules.
#include <string>
#include <vector>

#include "fuzz/fuzz_target.hpp"
#include "search/pattern.hpp"

namespace {

struct Element {
  char kind;       // 'x' exact, '?' any, '#' digit, '!' letter class
  unsigned char c;
};

std::vector<Element> elements_of(const std::string& pattern) {
  std::vector<Element> out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if (c == '\\') {
      if (i + 1 < pattern.size()) out.push_back({'x', static_cast<unsigned char>(pattern[++i])});
    } else if (c == '?' || c == '#' || c == '!') {
      out.push_back({static_cast<char>(c), 0});
    } else {
      out.push_back({'x', c});
    }
  }
  return out;
}

bool element_matches(const Element& e, unsigned char t) {
  switch (e.kind) {
    case '?': return true;
    case '#': return t >= '0' && t <= '9';
    case '!': return (t & 0x5F) >= 65 && (t & 0x5F) <= 90;
    default: return t == e.c;
  }
}

int reference_find(const std::string& pattern, const std::string& text, int start) {
  const std::vector<Element> p = elements_of(pattern);
  if (start < 1 || p.empty() || static_cast<std::size_t>(start) > text.size()) return 0;
  for (std::size_t at = static_cast<std::size_t>(start) - 1; at + p.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < p.size() && element_matches(p[k], static_cast<unsigned char>(text[at + k]))) ++k;
    if (k == p.size()) return static_cast<int>(at) + 1;
  }
  return 0;
}

}  // namespace

// Input: start column (one byte, may be 0 or beyond the text), pattern length, pattern, text.
// Patterns lean on the special characters so that wildcards are common.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int start = in.byte();
  std::string pattern = in.text(in.byte() % 16);
  for (char& c : pattern) {
    static constexpr char specials[] = {'?', '#', '!', '\\'};
    if ((static_cast<unsigned char>(c) & 0xE0) == 0xE0) c = specials[c & 3];
  }
  const std::string text = in.text(4096);
  const int found = search::find_pattern(pattern, text, start);
  fuzz::check(found == reference_find(pattern, text, start), "find_pattern agrees with the reference");
  fuzz::check(search::match_length(pattern) == static_cast<int>(elements_of(pattern).size()),
              "match_length counts the elements");
  return 0;
}
