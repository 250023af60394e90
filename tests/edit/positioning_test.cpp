/*
 * Checks the B, E and J commands on a window of 24 text rows, by the place each leaves the cursor
 * at. The table pairs a starting place and keys with the place expected, and one call hands it to
 * expect_moves. The other tests cover what places alone cannot show: the redrawn rows, the status
 * line on row 0, the jump target offered again and the row chosen for a line.
 */
#include <gtest/gtest.h>

#include <string>

#include "edit/positioning.hpp"
#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::MoveCase;
using motion_testing::Place;

// name, lines in the file, from (line, row, column, shift), keys, to
const MoveCase position_cases[] = {
    {"B goes to the window's top", 100, {100, 12, 5, 0}, "b", {89, 1, 0, 0}},
    {"B B goes to line 1", 100, {100, 12, 5, 0}, "bb", {1, 1, 0, 0}},
    {"B, another command, B: the top twice", 100, {100, 12, 0, 0}, "b<Down>b", {89, 1, 0, 0}},
    {"B, a key that is no command, B: line 1", 100, {100, 12, 0, 0}, "b1b", {1, 1, 0, 0}},
    {"B on line 1 resets the shift", 100, {1, 1, 5, 2}, "<Home>", {1, 1, 0, 0}},
    {"E goes to the window's bottom", 100, {1, 1, 0, 0}, "e", {24, 24, 0, 0}},
    {"E E goes to the last line", 100, {1, 1, 0, 0}, "ee", {100, 24, 0, 0}},
    {"E on a short text", 10, {1, 1, 3, 1}, "<End>", {10, 10, 0, 0}},
    {"E on the last line does nothing", 10, {10, 10, 3, 1}, "e", {10, 10, 3, 1}},
    {"E with the last line on row 23", 100, {80, 3, 0, 0}, "e", {100, 24, 0, 0}},
    {"J 0 goes to line 1", 100, {50, 7, 2, 0}, "j0<Enter>", {1, 1, 2, 0}},
    {"J 10 with the window from line 1", 100, {50, 7, 0, 0}, "j10<Enter>", {10, 10, 0, 0}},
    {"J 90 puts the last line on row 24", 100, {50, 7, 0, 0}, "j90<Enter>", {90, 14, 0, 0}},
    {"J 50 keeps the row", 100, {20, 7, 0, 0}, "j50<Enter>", {50, 7, 0, 0}},
    {"J beyond the end goes to the last line", 100, {50, 7, 3, 0}, "j500<Enter>", {100, 24, 0, 0}},
    {"J cancelled", 100, {50, 7, 3, 0}, "j10<Esc>", {50, 7, 3, 0}},
};

TEST(Positioning, MovesByScreenAndToLines) { motion_testing::expect_moves(position_cases); }

TEST(Positioning, RedrawsWhatChanged) {
  EditorOn editor(motion_testing::numbered_lines(100));
  editor.place({1, 1, 78, 0});
  // The texts are short, so in the shifted window row 1 is blank.
  editor->keys("<Right>");
  ASSERT_EQ(editor->row_text(1).substr(0, 6), "      ");
  editor->keys("b");  // on line 1 too, the unshifted window comes back at once
  EXPECT_EQ(editor->row_text(1).substr(0, 7), "line 1 ");

  editor->keys("ee");
  EXPECT_EQ(editor->row_text(1).substr(0, 8), "line 77 ");
  EXPECT_EQ(editor->row_text(24).substr(0, 8), "line 100");
  EXPECT_EQ(editor->cursor(), std::make_pair(24, 0));

  editor->keys("j5<Enter>");
  EXPECT_EQ(editor->row_text(1).substr(0, 7), "line 1 ");
  EXPECT_EQ(editor->row_text(0).substr(0, 8), "LINE: 5 ");
  EXPECT_EQ(editor->cursor(), std::make_pair(5, 0));
}

TEST(Positioning, JumpRemembersItsTarget) {
  EditorOn editor(motion_testing::numbered_lines(100));
  editor->keys("j42<Enter>j<Enter>");
  EXPECT_EQ(editor.state().buffer().current_line, 42);
  editor->keys("<Up>j");
  EXPECT_EQ(editor->row_text(0).substr(0, 10), "LINE: 42  ");
  editor->keys("<Esc>");
  EXPECT_EQ(editor.state().buffer().current_line, 41);
  EXPECT_EQ(editor->row_text(0).substr(0, 10), "LINE: 41  ");
}

TEST(Positioning, JumpToTheLineAlreadyLastRestoresTheStatusLine) {
  EditorOn editor(motion_testing::numbered_lines(3));
  editor.place({3, 3, 0, 0});
  editor->keys("j9<Enter>");
  EXPECT_EQ(editor->row_text(0).substr(0, 14), "LINE: 3       ");
  EXPECT_NE(editor->row_text(0).find("COMMAND"), std::string::npos);
}

TEST(Positioning, ChooseCursorRow) {
  EditorOn editor(motion_testing::numbered_lines(100));
  editor.place({50, 7, 0, 0});
  struct {
    int line, row;
  } const cases[] = {{1, 1}, {24, 24}, {25, 7}, {76, 7}, {77, 1}, {100, 24}};
  for (const auto& c : cases) {
    EXPECT_EQ(edit::choose_cursor_row(editor.state(), c.line), c.row) << c.line;
  }
}

}  // namespace
