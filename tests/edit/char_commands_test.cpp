/*
 * Drives the character and word commands through a whole headless editor and checks the resulting
 * text, cursor and screen. One table holds line-level cases, each run in a fresh editor: the
 * cursor is put in place, keys are sent, then the lines and the place are read back. The remaining
 * tests look at what the table cannot show: rows as drawn, the keys of each build, and a buffer
 * without lines. Throughout, the position in the text is the window column plus 8 for each step of
 * horizontal shift.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::Place;
using Lines = std::vector<std::string>;

struct CharCase {
  const char* name;
  std::string text;
  // Column 5 with shift 1 is text index 5 + 8 = 13, so a case can start in a window that is
  // already shifted.
  int column, shift;  // where the cursor starts on line 1
  const char* keys;
  std::string result;
  int to_column, to_shift;
};

// Defined ahead of the table because objects in one source file are initialised in order of
// definition, and the table copies this string. With " b" added, the b has index 81, reached as
// column 73 with shift 1.
const std::string eighty_a(80, 'a');

// name, line, from (column, shift), keys, resulting line, to (column, shift)
const CharCase char_cases[] = {
    {"left from a word's start to the word before", "ab  cd", 4, 0, "<C-L>", "ab  cd", 0, 0},
    {"right to the next word", "ab  cd", 0, 0, "<C-R>", "ab  cd", 4, 0},
    {"delete a word and its blanks", "ab  cd", 0, 0, "<C-D>", "cd", 0, 0},
    {"left at column 1", "ab", 0, 0, "<C-L>", "ab", 0, 0},
    {"right past the end", "ab", 5, 0, "<C-R>", "ab", 5, 0},
    {"right from the last word to the end", "ab cd", 3, 0, "<C-R>", "ab cd", 5, 0},
    {"left from a word's middle", "hello world", 8, 0, "<C-L>", "hello world", 6, 0},
    {"left from beyond the end", "abc def", 20, 0, "<C-L>", "abc def", 4, 0},
    {"left passes a run and one more", "x..y", 3, 0, "<C-L>", "x..y", 0, 0},
    {"delete the last word", "ab cd", 3, 0, "<C-D>", "ab ", 3, 0},
    {"delete from a word's middle", "abcd efg", 2, 0, "<C-D>", "abefg", 2, 0},
    {"delete a separator run alone", "a  b", 1, 0, "<C-D>", "ab", 1, 0},
    {"delete one kind of separator only", "ab.. cd", 0, 0, "<C-D>", " cd", 0, 0},
    {"delete past the end", "ab", 4, 0, "<C-D>", "ab", 4, 0},
    {"apostrophe inside a word: left", "don't stop", 6, 0, "<C-L>", "don't stop", 0, 0},
    {"apostrophe inside a word: right", "don't stop", 0, 0, "<C-R>", "don't stop", 6, 0},
    {"apostrophe inside a word: delete", "don't stop", 0, 0, "<C-D>", "stop", 0, 0},
    {"backquote is a word character", "a`b c", 0, 0, "<C-R>", "a`b c", 4, 0},
    {"underscore joins two words: left", "ab_cd", 4, 0, "<C-L>", "ab_cd", 3, 0},
    {"underscore joins two words: right", "ab_cd", 0, 0, "<C-R>", "ab_cd", 3, 0},
    {"underscore joins two words: delete", "ab_cd", 0, 0, "<C-D>", "cd", 0, 0},
    {"a blank takes over as the separator", "a.  b", 1, 0, "<C-R>", "a.  b", 4, 0},
    {"a run of one sign is passed whole", "a..b", 0, 0, "<C-R>", "a..b", 3, 0},
    {"left across the left edge of a shifted window", "xxxxx wwwwwwwwww", 5, 1, "<C-L>",
     "xxxxx wwwwwwwwww", 6, 0},
    {"left to column 8 after a shift step", "abcdefg hijklmnop", 3, 1, "<C-L>",
     "abcdefg hijklmnop", 8, 0},
    {"right across the right edge shifts", eighty_a + " b", 70, 0, "<C-R>", eighty_a + " b", 73,
     1},
    {"case of a letter, then the cursor moves on", "ab1", 0, 0, "<C-C><C-C><C-C>", "AB1", 3, 0},
    {"case of a capital", "Hello", 0, 0, "<C-C>", "hello", 1, 0},
    {"case past the end", "ab", 4, 0, "<C-C>", "ab", 4, 0},
    {"upper case changes a..z only", "aBc-z\x84", 2, 0, "u", "ABC-Z\x84", 2, 0},
    {"lower case changes A..Z only", "aBc-Z\x8E", 2, 0, "l", "abc-z\x8E", 2, 0},
    {"delete characters", "abcd", 1, 0, "d<Del>", "ad", 1, 0},
    {"delete past the end", "abc", 3, 0, "<Del>", "abc", 3, 0},
};

TEST(CharCommands, ChangeTheLineAndMoveTheCursor) {
  for (const CharCase& c : char_cases) {
    EditorOn editor({c.text, "second"});
    editor.place({1, 1, c.column, c.shift});
    editor->keys(c.keys);
    EXPECT_EQ(editor.lines(), (Lines{c.result, "second"})) << c.name;
    EXPECT_EQ(editor.where(), (Place{1, 1, c.to_column, c.to_shift})) << c.name;
  }
}

TEST(CharCommands, WordMotionRedrawsTheWindowOnlyWhenTheShiftChanges) {
  // Text indexes: "begin" from 0, the a's 6 to 75, "hijk" from 77, end of line at 81.
  EditorOn editor({"begin " + std::string(70, 'a') + " hijk"});
  // ^J goes to the end of the line, which already shifts the window by one step. Going left to
  // index 77 then gives column 69, as 69 + 8 = 77.
  editor->keys("<C-J><C-L>");
  EXPECT_EQ(editor.where(), (Place{1, 1, 69, 1}));
  // With shift 1 the row starts at text index 8, inside the run of a's.
  EXPECT_EQ(editor->row_text(1).substr(0, 4), "aaaa");
  editor->keys("<C-L>");
  // Index 6 lies left of the shifted window, so the shift has to drop to 0 and the row is drawn
  // again from "begin".
  EXPECT_EQ(editor.where(), (Place{1, 1, 6, 0}));
  EXPECT_EQ(editor->row_text(1).substr(0, 8), "begin aa");
  EXPECT_EQ(editor->cursor(), std::make_pair(1, 6));
  editor->keys("<C-R>");
  // Column 77 can still be reached without a shift, so the same word start that was column 69 with
  // shift 1 is now column 77 with shift 0.
  EXPECT_EQ(editor.where(), (Place{1, 1, 77, 0}));
  EXPECT_EQ(editor->row_text(0).substr(0, 8), "LINE: 1 ");
}

TEST(CharCommands, ChangedRowIsDrawnAtOnce) {
  EditorOn editor({"one two", "three"});
  editor->keys("<C-D>");
  // The trailing blanks matter: the shortened line must also wipe what is left of "one two" on the
  // screen.
  EXPECT_EQ(editor->row_text(1).substr(0, 8), "two     ");
  // "three" has no capitals, so l leaves row 2 as it was, and the ^C below then has a small t to
  // turn into a capital.
  editor->keys("u<Down>l");
  EXPECT_EQ(editor->row_text(1).substr(0, 4), "TWO ");
  EXPECT_EQ(editor->row_text(2).substr(0, 6), "three ");
  editor->keys("<C-C>");
  EXPECT_EQ(editor->row_text(2).substr(0, 6), "Three ");
  EXPECT_EQ(editor->cursor(), std::make_pair(2, 1));
}

TEST(CharCommands, WordKeysOfEachBuild) {
  const struct {
    testing_support::Build build;
    const char* left;
    const char* right;
  } builds[] = {
      {testing_support::Build::pc, "<S-4>", "<S-6>"},  // shifted keypad
      {testing_support::Build::int49, "<0x8B00>", "<0x8A00>"},
  };
  for (const auto& b : builds) {
    EditorOn editor({"ab  cd"}, b.build);
    editor.place({1, 1, 4, 0});
    editor->keys(b.left);
    EXPECT_EQ(editor.where(), (Place{1, 1, 0, 0})) << b.left;
    // The i enters INSERT mode first, so the right key is tried there as well. The unchanged line
    // proves that it moves the cursor and is not typed as text.
    editor->keys(std::string("i") + b.right);
    EXPECT_EQ(editor.where(), (Place{1, 1, 4, 0})) << b.right;
    EXPECT_EQ(editor.lines(), Lines{"ab  cd"}) << b.right;
  }
}

// With no file written, the buffer has no lines at all, not one empty line. Each command must cope
// with a missing current line and must not create one; typing x in INSERT mode is what makes the
// first line.
TEST(CharCommands, NothingChangesInAnEmptyBuffer) {
  EditorOn editor({});
  editor->keys("<C-D><C-C>ul<C-L><C-R>");
  EXPECT_EQ(editor.state().buffer().line_count, 0);
  EXPECT_EQ(editor.where(), (Place{1, 1, 0, 0}));
  editor->keys("ix");
  EXPECT_EQ(editor.lines(), Lines{"x"});
}

}  // namespace
