// S and ^X on a whole editor: the questions, the extents, the replacements and the limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/motion.hpp"
#include "store/edit_buffers.hpp"
#include "tests/support/buffer_text.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

using testing_support::buffer_lines;
using testing_support::dos_text;
using testing_support::editing;
using testing_support::HeadlessEditor;

// Gives each test one editor on T.TXT. Call open before sending keys, since it writes the file
// that the editor then loads.
class ReplaceTest : public ::testing::Test {
 protected:
  void open(const std::vector<std::string>& lines) {
    ed.write_file("T.TXT", dos_text(lines));
    ed.start();
  }
  std::vector<std::string> lines() { return buffer_lines(ed.editor()); }
  core::Editor& editor() { return ed.editor(); }

  HeadlessEditor ed{editing("T.TXT")};
};

// The keys answer the questions in order: pattern, replacement, extent, then Y to replace without
// asking at each match. Extent A takes all lines, C those from the current line on, and L asks for
// a first and a last line. An upper-case A finds the lower-case letters of the text.
TEST(ReplaceNonStop, ExtentsAndReplacements) {
  struct Case {
    const char* what;
    std::string keys;  // after J3, which puts the cursor on line 3
    std::vector<std::string> result;
  };
  const std::vector<std::string> text = {"a#1 a", "a#1 a", "xa#1 a", "a#1", "a"};
  // In the C case the cursor stands at column 2, yet the "a" at column 1 is replaced too: without
  // confirmation the whole current line counts. In the section case the end 99 becomes 5, the last
  // line. In the wildcard case a letter, a real "#" and a digit match "a#1", while the lone "a"
  // stays.
  const Case cases[] = {
      {"all", "SA<Enter>b<Enter>A<Enter>Y<Enter>", {"b#1 b", "b#1 b", "xb#1 b", "b#1", "b"}},
      {"from the current line, all of it", "<Right><Right>SA<Enter>b<Enter>C<Enter>Y<Enter>",
       {"a#1 a", "a#1 a", "xb#1 b", "b#1", "b"}},
      {"a section, its end lowered", "SA<Enter>b<Enter>L<Enter>2<Enter>99<Enter>Y<Enter>",
       {"a#1 a", "b#1 b", "xb#1 b", "b#1", "b"}},
      {"an end before the begin is asked again",
       "SA<Enter>b<Enter>L<Enter>3<Enter>2<Enter>4<Enter>Y<Enter>",
       {"a#1 a", "a#1 a", "xb#1 b", "b#1", "a"}},
      {"a wrong extent is asked again", "SA<Enter>b<Enter>Q<Enter>X<Enter>A<Enter>Y<Enter>",
       {"b#1 b", "b#1 b", "xb#1 b", "b#1", "b"}},
      {"? by nothing empties the lines", "S?<Enter><Enter>A<Enter>Y<Enter>",
       {"", "", "", "", ""}},
      {"A by AA doubles each A once", "SA<Enter>AA<Enter>A<Enter>Y<Enter>",
       {"AA#1 AA", "AA#1 AA", "xAA#1 AA", "AA#1", "AA"}},
      {"an escaped # is one character", "S\\#<Enter>X<Enter>A<Enter>Y<Enter>",
       {"aX1 a", "aX1 a", "xaX1 a", "aX1", "a"}},
      {"the replacement keeps its case, the line its other text",
       "SA#<Enter>q<Enter>A<Enter>Y<Enter>", {"a#1 a", "a#1 a", "xa#1 a", "a#1", "a"}},
      {"wildcards", "S!\\##<Enter>[]<Enter>A<Enter>Y<Enter>", {"[] a", "[] a", "x[] a", "[]", "a"}},
  };
  for (const Case& c : cases) {
    // A new editor for each case, as a run changes the text and leaves its answers in the editor.
    HeadlessEditor ed(editing("T.TXT"));
    ed.write_file("T.TXT", dos_text(text));
    ed.keys("J3<Enter>" + c.keys);
    core::Editor& e = ed.editor();
    EXPECT_EQ(buffer_lines(e), c.result) << c.what;
    EXPECT_EQ(e.buffer().current_line, 3) << c.what;  // the cursor keeps its line
    EXPECT_EQ(e.buffer().mode, core::Mode::command) << c.what;
  }
}

// Each answer is stored as it is given, so Esc keeps the earlier ones, and also the text typed at
// the question it ends. The last case shows that a Q at the final question neither starts the
// replacing nor overwrites the extent.
TEST(ReplaceDialogue, EscAtEachQuestionEndsItWithTheAnswersSoFar) {
  struct Case {
    std::string keys;
    std::string pattern, replacement, extent;
  };
  const Case cases[] = {
      {"SA<Esc>", "A", "", ""},
      {"SA<Enter>b<Esc>", "A", "b", ""},
      {"SA<Enter>b<Enter>C<Esc>", "A", "b", "C"},
      {"SA<Enter>b<Enter>L<Enter><Esc>", "A", "b", "L"},
      {"SA<Enter>b<Enter>L<Enter>1<Enter><Esc>", "A", "b", "L"},
      {"SA<Enter>b<Enter>A<Enter><Esc>", "A", "b", "A"},
      {"SA<Enter>b<Enter>A<Enter>Q<Enter><Esc>", "A", "b", "A"},
  };
  for (const Case& c : cases) {
    HeadlessEditor ed(editing("T.TXT"));
    ed.write_file("T.TXT", "a a\r\n");
    ed.keys(c.keys);
    core::Editor& e = ed.editor();
    EXPECT_EQ(e.search.pattern, c.pattern) << c.keys;
    EXPECT_EQ(e.search.replacement, c.replacement) << c.keys;
    EXPECT_EQ(e.search.extent, c.extent) << c.keys;
    EXPECT_EQ(store::line_text(e, 1), "a a") << c.keys;
    EXPECT_EQ(e.buffer().mode, core::Mode::command) << c.keys;
    EXPECT_NE(ed.row_text(0).find("COMMAND"), std::string::npos) << c.keys;
  }
}

TEST_F(ReplaceTest, EscAtTheReplacementLeavesThePatternForSearch) {
  open({"x", "yes"});
  ed.keys("Syes<Esc><C-S>");
  EXPECT_EQ(editor().buffer().current_line, 2);
}

TEST_F(ReplaceTest, ConfirmedReplacementWithExecuteAndSkip) {
  open({"ab ab ab", "ab"});
  // N asks for confirmation: the dialogue only moves the cursor to the first match. From there ^X
  // replaces the match under the cursor and goes on to the next, and ^S goes on without replacing.
  ed.keys("<Down>SAB<Enter>X<Enter>A<Enter>N<Enter>");
  EXPECT_EQ(editor().buffer().current_line, 1);  // extent A starts at line 1
  EXPECT_EQ(editor().buffer().cursor_column, 0);
  ed.keys("<C-X>");  // replaced; the cursor goes on to the next match
  EXPECT_EQ(lines()[0], "X ab ab");
  EXPECT_EQ(editor().buffer().cursor_column, 2);
  ed.keys("<C-S><C-X>");  // the second is skipped, the third replaced
  EXPECT_EQ(lines(), (std::vector<std::string>{"X ab X", "ab"}));
  EXPECT_EQ(editor().buffer().current_line, 2);
  ed.keys("<Right><C-X>");  // beside a match: nothing
  EXPECT_EQ(lines()[1], "ab");
  ed.keys("<Left><C-X>");
  EXPECT_EQ(lines()[1], "X");
  EXPECT_EQ(ed.row_text(2).substr(0, 2), "X ");
}

// An empty replacement leaves the cursor on the text that followed the match; the next
// search must start there, not one match length further on.
TEST_F(ReplaceTest, ExecuteWithAnEmptyReplacementFindsTheMatchRightAfterIt) {
  open({"aaab", "a"});
  // The second Enter gives the empty replacement. Three ^X turn "aaab" into "aab", "ab" and "b";
  // going on one match length further would skip an "a" each time.
  ed.keys("SA<Enter><Enter>A<Enter>N<Enter><C-X>");
  EXPECT_EQ(lines()[0], "aab");
  EXPECT_EQ(editor().buffer().current_line, 1);
  EXPECT_EQ(editor().buffer().cursor_column, 0);
  ed.keys("<C-X><C-X>");
  EXPECT_EQ(lines(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ReplaceTest, ConfirmedExtentCSkipsMatchesBeforeTheCursor) {
  open({"ab ab", "ab"});
  ed.keys("<Right><Right>SAB<Enter>X<Enter>C<Enter>N<Enter><C-X><C-X>");
  EXPECT_EQ(lines(), (std::vector<std::string>{"ab X", "X"}));
}

TEST_F(ReplaceTest, ExecuteAtTheRightEdgeShiftsTheWindow) {
  open({std::string(75, '.') + "ab ab", "0123456789"});
  // The longer text moves the next "ab" from column 78 to 80, one past the last screen column. One
  // shift of 8 brings it to 80 - 8 = 72.
  ed.keys("SAB<Enter>XYZW<Enter>A<Enter>N<Enter><C-X>");
  EXPECT_EQ(lines()[0], std::string(75, '.') + "XYZW ab");
  EXPECT_EQ(editor().window.horizontal_shift, 1);
  // The whole window is drawn with the new shift, the cursor on the next match.
  EXPECT_EQ(ed.row_text(1).substr(66, 8), ".XYZW ab");
  EXPECT_EQ(ed.row_text(2).substr(0, 3), "89 ");
  EXPECT_EQ(ed.cursor(), std::make_pair(1, 72));
}

TEST_F(ReplaceTest, LinesNeverGrowBeyond32000) {
  const std::string bs(31997, 'b');
  open({"a", bs + "aa", "a"});  // the middle line has 31999 characters
  // The first replacement in the middle line makes 31999 + 1 = 32000 characters, the most allowed.
  // The second would make 32001, so the bell sounds and the whole run ends, not just this line.
  ed.keys("SA<Enter>XY<Enter>A<Enter>Y<Enter>");
  EXPECT_EQ(ed.bells(), 1);
  const std::vector<std::string> after = lines();
  EXPECT_EQ(after[0], "XY");
  EXPECT_TRUE(after[1] == bs + "XYa");  // 32000: one more would not fit
  EXPECT_EQ(after[2], "a");             // not reached

  ed.keys("J2<Enter><C-S>");  // onto that last "a"
  // Counted from 1: 31997 b, then "XY", then this "a".
  EXPECT_EQ(edit::text_position(editor()), 32000);
  ed.keys("<C-X>");
  EXPECT_EQ(ed.bells(), 2);
  EXPECT_TRUE(lines()[1] == bs + "XYa");
}

TEST_F(ReplaceTest, TheLimitIsTestedBeforeEachLinesFirstFind) {
  open({"a", std::string(32000, 'b'), "a"});
  ed.keys("SA<Enter>XY<Enter>A<Enter>Y<Enter>");
  EXPECT_EQ(ed.bells(), 1);
  EXPECT_TRUE(lines() == (std::vector<std::string>{"XY", std::string(32000, 'b'), "a"}));
}

}  // namespace
