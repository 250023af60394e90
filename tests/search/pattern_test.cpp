#include "search/pattern.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FindPattern, ElementsEscapesAndBounds) {
  struct Case {
    std::string pattern;
    std::string text;
    int start;
    int column;
  };
  const Case cases[] = {
      {"A#", "XA1", 1, 2},
      {"A#", "A", 1, 0},
      {"A#", "AXA9", 1, 3},
      {"\\#", "1#", 1, 2},          // escaped "#" is the character itself
      {"\\#", "12", 1, 0},
      {"\\?", "a?", 1, 2},
      {"\\\\", "a\\b", 1, 2},       // escaped backslash
      {"A\\", "BA", 1, 2},          // a trailing lone escape is ignored
      {"\\", "ABC", 1, 0},          // and alone it leaves no element to match
      {"??", "A", 1, 0},            // "?" never matches beyond the end
      {"B?", "AB", 1, 0},
      {"?", "A", 1, 1},
      {"!", "_", 1, 0},
      {"!!", "_zA", 1, 2},
      {"!", "\xC1", 1, 1},          // codes 193..218 count as letters
      {"!", "\xDB", 1, 0},
      {"!", "\xE1", 1, 1},
      {"#", "x/:9", 1, 4},
      {"AA", "AAA", 2, 2},          // overlapping candidates
      {"ABC", "ABCABC", 2, 4},
      {"ABC", "ABCABC", 5, 0},
      {"A", "XA", 3, 0},            // start beyond the text
      {"A", "", 1, 0},
      {"", "A", 1, 0},
      {"a", "A", 1, 0},             // codes compare exactly: callers upper-case
      {"?#", "ab12", 1, 2},
      {"AB", "ABAB", 4, 0},         // the match must fit inside the text
  };
  for (const Case& c : cases)
    EXPECT_EQ(search::find_pattern(c.pattern, c.text, c.start), c.column)
        << "pattern '" << c.pattern << "' in '" << c.text << "' from " << c.start;
}

TEST(MatchLength, CountsElementsNotEscapes) {
  struct Case {
    std::string pattern;
    int length;
  };
  const Case cases[] = {{"ABC", 3}, {"\\#1", 2}, {"\\\\", 1}, {"\\\\\\", 1},
                        {"A\\", 1}, {"?#!", 3}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(search::match_length(c.pattern), c.length) << c.pattern;
}

TEST(UpperCased, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(search::upper_cased("az AZ \xE1\x84{`"), "AZ AZ \xE1\x84{`");
}

}  // namespace
