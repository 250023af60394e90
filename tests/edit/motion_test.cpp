/*
 * Checks cursor movement by line, page, column and line end, and the scrolling and shifting of the
 * window that go with it. Tables give a starting place, keys and the expected place; one test
 * calls the stepping function directly, and the last reads the rows as drawn. A place holds both
 * text and window position: the top line is line - row + 1, and the text index is column + 8 *
 * shift. A move that changes the shift must therefore change the column to match.
 */
#include <gtest/gtest.h>

#include <string>

#include "edit/motion.hpp"
#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::MoveCase;
using motion_testing::Place;

// name, lines in the file, from (line, row, column, shift), keys, to
const MoveCase vertical_cases[] = {
    {"up on line 1 does nothing", 100, {1, 1, 0, 0}, "<Up>", {1, 1, 0, 0}},
    {"down on the last line does nothing", 10, {10, 10, 0, 0}, "<Down>", {10, 10, 0, 0}},
    {"down in an empty buffer does nothing", 0, {1, 1, 0, 0}, "<Down>", {1, 1, 0, 0}},
    {"down on row 24 scrolls", 100, {24, 24, 0, 0}, "<Down>", {25, 24, 0, 0}},
    {"up on row 1 scrolls", 100, {30, 1, 0, 0}, "<Up>", {29, 1, 0, 0}},
    {"up and down keep column and shift", 100, {5, 5, 40, 2}, "<Up><Down><Down>", {6, 6, 40, 2}},
    {"page up below line 48 goes to the start", 100, {30, 5, 0, 0}, "<PgUp>", {5, 5, 0, 0}},
    {"page up from line 47 on row 1", 100, {47, 1, 0, 0}, "<PgUp>", {1, 1, 0, 0}},
    {"page up from line 48 moves a page", 100, {48, 1, 0, 0}, "<PgUp>", {24, 1, 0, 0}},
    {"page up from line 100 moves a page", 100, {100, 5, 0, 0}, "<PgUp>", {76, 5, 0, 0}},
    {"page up with line 1 in the window", 100, {20, 20, 0, 0}, "<PgUp>", {20, 20, 0, 0}},
    {"page down moves a page", 100, {1, 1, 0, 0}, "<PgDn>", {25, 1, 0, 0}},
    {"page down from line 60", 100, {60, 1, 0, 0}, "<PgDn>", {84, 1, 0, 0}},
    {"page down to the last line", 100, {76, 1, 0, 0}, "<PgDn>", {100, 24, 0, 0}},
    {"page down with the last line in the window", 100, {80, 1, 0, 0}, "<PgDn>", {80, 1, 0, 0}},
    {"pages keep column and shift", 100, {60, 3, 9, 1}, "<PgDn><PgUp>", {60, 3, 9, 1}},
};

// Both builds: their page keys differ.
TEST(Motion, MovesByLineAndPage) {
  motion_testing::expect_moves(vertical_cases, testing_support::Build::pc);
  motion_testing::expect_moves(vertical_cases, testing_support::Build::int49);
}

struct ColumnCase {
  const char* name;
  Place from;  // on the file of column_lines
  // Line numbers take columns from the text, so a width of 5 moves the right edge from 78 to 73.
  int number_width;
  const char* keys;
  // Right may rest on column 78, but going to the end of a line shifts sooner: a 78-character line
  // ends at column 70 with shift 1. For 100 characters the end is 76 + 3 * 8; with numbers column
  // 76 no longer fits, so it is 68 + 4 * 8.
  Place to;
};

// Line 1: 100 characters; line 2: empty; line 3: 78 characters.
const std::vector<std::string> column_lines{std::string(100, 'x'), "", std::string(78, 'x')};

// name, from (line, row, column, shift), number width, keys, to
const ColumnCase column_cases[] = {
    {"right up to column 78", {1, 1, 77, 0}, 0, "<Right>", {1, 1, 78, 0}},
    {"right at column 78 shifts onto 71", {1, 1, 78, 0}, 0, "<Right>", {1, 1, 71, 1}},
    {"right with numbers shifts at 73", {1, 1, 73, 0}, 5, "<Right>", {1, 1, 66, 1}},
    {"right with numbers below the edge", {1, 1, 72, 0}, 5, "<Right>", {1, 1, 73, 0}},
    {"right past the edge after numbers came on", {1, 1, 77, 0}, 5, "<Right>", {1, 1, 70, 1}},
    {"left at column 0 shifts back onto 7", {1, 1, 0, 1}, 0, "<Left>", {1, 1, 7, 0}},
    {"left at column 0 unshifted does nothing", {1, 1, 0, 0}, 0, "<Left>", {1, 1, 0, 0}},
    {"end of a 100-character line", {1, 1, 5, 0}, 0, "<C-Right>", {1, 1, 76, 3}},
    {"end of a 100-character line with numbers", {1, 1, 5, 0}, 5, "<C-Right>", {1, 1, 68, 4}},
    {"beginning after the end", {1, 1, 5, 0}, 0, "<C-Right><C-J>", {1, 1, 0, 0}},
    {"^J at column 0 goes to the end", {1, 1, 0, 0}, 0, "<C-J>", {1, 1, 76, 3}},
    {"^J twice comes back", {1, 1, 0, 0}, 0, "<C-J><C-J>", {1, 1, 0, 0}},
    {"ctrl-left goes to the beginning", {1, 1, 40, 2}, 0, "<C-Left>", {1, 1, 0, 0}},
    {"end just past column 78 shifts onto 70", {3, 3, 0, 0}, 0, "<C-Right>", {3, 3, 70, 1}},
    {"end of an empty line", {2, 2, 30, 1}, 0, "<C-Right>", {2, 2, 0, 0}},
};

TEST(Motion, MovesByColumnAndToLineEnds) {
  for (const ColumnCase& c : column_cases) {
    EditorOn editor(column_lines);
    editor.place(c.from, c.number_width);
    editor->keys(c.keys);
    EXPECT_EQ(editor.where(), c.to) << c.name;
    // The place counts columns from the start of the text area, while the screen cursor also
    // counts the number field before it.
    const int screen_column = c.to.column + c.number_width;
    EXPECT_EQ(editor->cursor(), std::make_pair(c.to.row, screen_column)) << c.name;
  }
}

// The step of the word commands and the search: the shift comes after it, onto column 70.
TEST(Motion, AdvanceCursorStepsOneTextPosition) {
  // One step adds 1 to the text index even when the window shifts: column 77 becomes column 70
  // with shift 1, both counted as 77 + 1 = 70 + 8. With numbers, 72 + 16 becomes 65 + 24.
  struct {
    Place from;
    int number_width;
    Place to;
  } const cases[] = {
      {{1, 1, 76, 0}, 0, {1, 1, 77, 0}},
      {{1, 1, 77, 0}, 0, {1, 1, 70, 1}},
      {{1, 1, 72, 2}, 5, {1, 1, 65, 3}},
      {{1, 1, 78, 0}, 0, {1, 1, 71, 1}},  // from column 78, where Right may leave the cursor
  };
  // The text is far shorter than the columns used, so the step is shown not to stop at the end of
  // the line. One editor serves every case because placing the cursor sets all the fields
  // compared.
  EditorOn editor({"abc"});
  for (const auto& c : cases) {
    editor.place(c.from, c.number_width);
    edit::advance_cursor(editor.state());
    EXPECT_EQ(editor.where(), c.to);
  }
}

TEST(Motion, RedrawsTheWindowWhenItScrollsOrShifts) {
  EditorOn editor(motion_testing::numbered_lines(30));
  editor.place({24, 24, 0, 0});
  editor->keys("<Down>");
  EXPECT_EQ(editor->row_text(1).substr(0, 7), "line 2 ");
  EXPECT_EQ(editor->row_text(24).substr(0, 7), "line 25");
  EXPECT_EQ(editor->row_text(0).substr(0, 12), "LINE: 25    ");

  editor->keys("<PgUp>");
  EXPECT_EQ(editor->row_text(1).substr(0, 7), "line 1 ");

  EditorOn wide({std::string(8, '-') + "abc"});
  // Column 78 lies far beyond the 11 characters of text; moving right is not held back by the end
  // of the line.
  wide.place({1, 1, 78, 0});
  wide->keys("<Right>");
  // Shift 1 hides exactly the eight dashes, so the row starts with "abc".
  EXPECT_EQ(wide->row_text(1).substr(0, 4), "abc ");
  // The line field takes 12 characters, so the column field starts at 12. The index is 71 + 8 =
  // 79, shown counting from 1 as 80.
  EXPECT_EQ(wide->row_text(0).substr(12, 10), "  COL: 80 ");
  wide->keys("<C-Left>");
  // Going to the beginning removes the shift, and the hidden dashes have to be drawn again.
  EXPECT_EQ(wide->row_text(1).substr(0, 12), "--------abc ");
}

}  // namespace
