// ^S on a whole editor: where the cursor and the window go.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/buffer_text.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

using testing_support::editing;
using testing_support::HeadlessEditor;

// Lines "line 1" .. "line n", with `marked` in place of line `at` (0: none).
std::string numbered_lines(int n, int at = 0, const std::string& marked = "") {
  std::string text;
  for (int i = 1; i <= n; ++i) text += (i == at ? marked : "line " + std::to_string(i)) + "\r\n";
  return text;
}

class SearchTest : public ::testing::Test {
 protected:
  void open(const std::string& text) {
    ed.write_file("T.TXT", text);
    ed.start();
  }
  // S with a pattern, an empty replacement, extent A and confirmation: the first match.
  void search_for(const std::string& pattern) {
    ed.keys("S" + pattern + "<Enter><Enter><Enter>N<Enter>");
  }
  const core::EditBuffer& buffer() { return ed.editor().buffer(); }
  int line() { return buffer().current_line; }
  int column() { return buffer().cursor_column; }

  HeadlessEditor ed{editing("T.TXT")};
};

TEST_F(SearchTest, RepeatedSearchGoesOnAfterEachMatch) {
  open("xaay aaaa\r\nab\r\n");
  search_for("AA");
  EXPECT_EQ(line(), 1);
  EXPECT_EQ(column(), 1);
  ed.keys("<C-S>");
  EXPECT_EQ(column(), 5);
  ed.keys("<C-S>");  // "aaaa" holds two matches after each other, not three
  EXPECT_EQ(column(), 7);
  ed.keys("<C-S>");
  EXPECT_EQ(line(), 2);  // no further match: the cursor rests on the last line
  ed.keys("<Home><Home><Right><C-S>");  // away from the last match: found again under the cursor
  EXPECT_EQ(column(), 1);
}

TEST_F(SearchTest, PatternElementsAndCase) {
  open("a\r\nxa1\r\n_A \\#1 _A\\#1\r\n");
  search_for("A#");  // the line holding only "a" does not match
  EXPECT_EQ(line(), 2);
  EXPECT_EQ(column(), 1);
  search_for("!\\\\\\#");  // a letter, a backslash, a "#"
  EXPECT_EQ(line(), 3);
  EXPECT_EQ(column(), 8);
}

TEST(SearchWindow, TheMatchIsPlacedInTheWindow) {
  struct Case {
    int match_line;
    int start_line;  // where the cursor is sent with J first (0: stays on line 1)
    int row;         // of the match; 0: the row the cursor was on
  };
  const Case cases[] = {{10, 0, 10}, {60, 40, 0}, {90, 0, 14}, {100, 50, 24}};
  for (const Case& c : cases) {
    HeadlessEditor ed(editing("T.TXT"));
    ed.write_file("T.TXT", numbered_lines(100, c.match_line, "the needle"));
    const std::string start_line = std::to_string(c.start_line);
    if (c.start_line != 0) ed.keys("J" + start_line + "<Enter>");
    const int row_before = ed.editor().buffer().cursor_row;
    ed.keys("SNEEDLE<Enter><Enter>C<Enter>N<Enter>");
    const core::EditBuffer& b = ed.editor().buffer();
    EXPECT_EQ(b.current_line, c.match_line);
    EXPECT_EQ(b.cursor_row, c.row == 0 ? row_before : c.row) << c.match_line;
    EXPECT_EQ(ed.row_text(b.cursor_row).substr(0, 10), "the needle") << c.match_line;
    EXPECT_EQ(ed.cursor(), std::make_pair(b.cursor_row, 4)) << c.match_line;
  }
}

TEST_F(SearchTest, AMatchBeyondTheRightEdgeShiftsTheWindow) {
  open(std::string(89, '.') + "FIND me\r\n");
  search_for("FIND");
  EXPECT_EQ(ed.editor().window.horizontal_shift, 2);
  EXPECT_EQ(column(), 89 - 16);
  EXPECT_EQ(ed.cursor(), std::make_pair(1, 73));
  EXPECT_EQ(ed.row_text(1).substr(72, 6), ".FIND ");
}

TEST_F(SearchTest, NothingBeforeTheFirstPatternAndNoWrapAround) {
  open(numbered_lines(30, 5, "target"));
  ed.keys("<C-S>");
  EXPECT_EQ(line(), 1);
  search_for("TARGET");
  EXPECT_EQ(line(), 5);
  ed.keys("<C-S>");  // nothing after it; the search never starts again from the top
  EXPECT_EQ(line(), 30);
  EXPECT_EQ(ed.row_text(0).find("SEARCHING"), std::string::npos);
  ed.keys("<C-S>");
  EXPECT_EQ(line(), 30);
}

}  // namespace
