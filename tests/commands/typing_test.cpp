/*
 * Types keys into an editor that holds a small file and checks the resulting text and cursor
 * place. A table covers single-line edits in INSERT and CHANGE mode, each run in an editor of its
 * own; separate tests cover drawing, the first line of an empty file and the two length limits.
 * Keys act where the cursor stands, so a test that needs another position places the cursor before
 * typing.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::Place;

// The text position, counted from 0, is column plus 8 times shift: typing x and y from column 77
// reaches 79, written {1, 1, 71, 1} because 71 + 8 = 79.
struct TypingCase {
  const char* name;
  const char* line;  // the file's only line
  Place from;        // on line 1, row 1
  const char* keys;  // from COMMAND mode: "i" or "c" first
  std::string text;
  Place to;
};

// name, line, from (line, row, column, shift), keys, resulting text, resulting place
const TypingCase typing_cases[] = {
    {"insert before the first character", "abc", {1, 1, 0, 0}, "ix", "xabc", {1, 1, 1, 0}},
    {"change the first character", "abc", {1, 1, 0, 0}, "cx", "xbc", {1, 1, 1, 0}},
    {"change the last character", "abc", {1, 1, 2, 0}, "cx", "abx", {1, 1, 3, 0}},
    {"change just past the end appends", "abc", {1, 1, 3, 0}, "cx", "abcx", {1, 1, 4, 0}},
    {"insert beyond the end fills blanks", "abc", {1, 1, 8, 0}, "ix", "abc     x", {1, 1, 9, 0}},
    {"change beyond the end fills blanks", "abc", {1, 1, 8, 0}, "cx", "abc     x", {1, 1, 9, 0}},
    {"keys go in order", "", {1, 1, 0, 0}, "iHi C", "Hi C", {1, 1, 4, 0}},
    {"typing at the right edge shifts", "", {1, 1, 77, 0}, "ixy",
     std::string(77, ' ') + "xy", {1, 1, 71, 1}},
    {"a bracket's partner is shown, then the cursor moves on", "", {1, 1, 0, 0},
     "<C-P>i(a)", "(a)", {1, 1, 3, 0}},
    {"insert backspace removes the character left", "abc", {1, 1, 3, 0}, "i<BS>", "ab",
     {1, 1, 2, 0}},
    {"change backspace blanks it", "abc", {1, 1, 3, 0}, "c<BS>", "ab ", {1, 1, 2, 0}},
    {"change backspace beyond the end", "abc", {1, 1, 6, 0}, "c<BS>", "abc   ", {1, 1, 5, 0}},
    {"backspace at column 0 of a shifted window", "abcdefghijk", {1, 1, 0, 1}, "i<BS><Esc>c<BS>",
     "abcdefghijk", {1, 1, 0, 1}},
    {"delete key in insert mode", "abc", {1, 1, 1, 0}, "i<Del>", "ac", {1, 1, 1, 0}},
};

TEST(Typing, EntersCharactersAtTheCursor) {
  for (const TypingCase& c : typing_cases) {
    EditorOn editor({c.line});
    editor.place(c.from);
    editor->keys(c.keys);
    // Comparing the whole list also proves that no second line appeared.
    EXPECT_EQ(editor.lines(), std::vector<std::string>{c.text}) << c.name;
    EXPECT_EQ(editor.where(), c.to) << c.name;
  }
}

TEST(Typing, DrawsTheLineAndCommandKeysStillAct) {
  EditorOn editor({"abc", "def"});
  editor->keys("iX<Down>Y<Enter>");
  EXPECT_EQ(editor->row_text(1).substr(0, 5), "Xabc ");
  EXPECT_EQ(editor->row_text(2).substr(0, 5), "dYef ");
  EXPECT_EQ(editor.lines(), (std::vector<std::string>{"Xabc", "dYef", ""}));
  EXPECT_EQ(editor->row_text(0).substr(0, 37), "LINE: 3       COL: 1     MODE: INSERT");
}

TEST(Typing, IntoANewFileCreatesLineOne) {
  EditorOn editor({});
  ASSERT_EQ(editor.state().buffer().line_count, 0);
  editor->keys("ix");
  EXPECT_EQ(editor.lines(), std::vector<std::string>{"x"});
}

TEST(Typing, InsertStopsPast32000WithTheBell) {
  EditorOn editor({std::string(32000, 'a')});
  editor->keys("ix");
  EXPECT_EQ(editor.lines()[0].size(), 32001u);
  const int bells = editor->bells();
  // The line now holds 32001 characters, so this key rings the bell and changes neither the text
  // nor the cursor.
  editor->keys("y");
  EXPECT_EQ(editor->bells(), bells + 1);
  EXPECT_EQ(editor.lines()[0], "x" + std::string(32000, 'a'));
  EXPECT_EQ(editor.where(), (Place{1, 1, 1, 0}));
}

TEST(Typing, ChangeFarRightStopsAt32767WithAnError) {
  EditorOn editor({"abc"});
  // 6 + 8 * 4095 is 32766 counted from 0, so x becomes character 32767 once blanks fill the gap
  // after abc.
  editor.place({1, 1, 6, 4095});  // text position 32767
  editor->keys("cx");
  EXPECT_EQ(editor.lines()[0].size(), 32767u);

  // One column further, the line would need 32768 characters.
  editor.place({1, 1, 7, 4095});  // text position 32768
  editor->keys("y");
  EXPECT_NE(editor->row_text(0).find("ERROR `ST'"), std::string::npos) << editor->screen_text();
  editor->keys(" ");  // the key that ends the message
  EXPECT_EQ(editor.lines()[0].size(), 32767u);
  EXPECT_EQ(editor.lines()[0].back(), 'x');
}

}  // namespace
