/*
 * Checks the block commands by typing them into an editor on numbered lines: M copies or moves a
 * range, R removes one, and Ctrl+B and Ctrl+E mark its first and last line. The marks are kept in
 * each buffer and tie the commands together. The prompts offer them as answers and store what is
 * typed in them, and inserting or removing lines shifts them. The tests therefore compare the
 * marks as well as the text and the cursor's place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::numbered_lines;
using motion_testing::Place;
using Lines = std::vector<std::string>;

// Builds the text that numbered_lines would give these numbers, so an expected result can be
// written as a list of numbers.
Lines lines_numbered(const std::vector<int>& numbers) {
  Lines lines;
  for (const int n : numbers) lines.push_back("line " + std::to_string(n));
  return lines;
}

std::vector<int> one_to(int n) {
  std::vector<int> numbers;
  for (int i = 1; i <= n; ++i) numbers.push_back(i);
  return numbers;
}

// Line numbers counted from 1, with 0 for a mark that is not set.
struct Marks {
  int begin = 0;
  int end = 0;
  bool operator==(const Marks&) const = default;
};

// marks and from are set before the keys are typed; result, to_marks and to are compared after
// them.
struct BlockCase {
  const char* name;
  int lines;            // "line 1".."line n"
  Place from;
  Marks marks;          // before the keys
  const char* keys;
  std::vector<int> result;  // the numbers of the lines left, in order
  Marks to_marks;
  Place to;
};

// name, lines, from, marks, keys, resulting lines, resulting marks, resulting place
const BlockCase block_cases[] = {
    {"M down with removal", 8, {1, 1, 0, 0}, {}, "m2<Enter>3<Enter>6<Enter>y<Enter>",
     {1, 4, 5, 2, 3, 6, 7, 8}, {0, 0}, {1, 1, 0, 0}},
    {"M up without removal: the marks follow the source", 8, {1, 1, 0, 0}, {},
     "m5<Enter>6<Enter>2<Enter><Enter>", {1, 5, 6, 2, 3, 4, 5, 6, 7, 8}, {7, 8}, {1, 1, 0, 0}},
    {"M up with removal", 5, {3, 3, 2, 0}, {}, "m4<Enter>5<Enter>1<Enter>y<Enter>",
     {4, 5, 1, 2, 3}, {0, 0}, {3, 3, 2, 0}},
    {"M into itself with removal changes nothing", 8, {1, 1, 0, 0}, {},
     "m3<Enter>6<Enter>5<Enter>y<Enter>", one_to(8), {0, 0}, {1, 1, 0, 0}},
    {"M into itself without removal", 8, {1, 1, 0, 0}, {}, "m3<Enter>6<Enter>5<Enter>n<Enter>",
     {1, 2, 3, 4, 3, 4, 5, 6, 5, 6, 7, 8}, {3, 10}, {1, 1, 0, 0}},
    {"M onto its own first line", 5, {1, 1, 0, 0}, {}, "m2<Enter>3<Enter>2<Enter>y<Enter>",
     one_to(5), {0, 0}, {1, 1, 0, 0}},
    {"M onto the line after it", 5, {1, 1, 0, 0}, {}, "m2<Enter>3<Enter>4<Enter>y<Enter>",
     one_to(5), {0, 0}, {1, 1, 0, 0}},
    {"M beyond the last line goes in front of it", 5, {1, 1, 0, 0}, {},
     "m2<Enter>3<Enter>99<Enter><Enter>", {1, 2, 3, 4, 2, 3, 5}, {2, 3}, {1, 1, 0, 0}},
    {"M of the last lines beyond the end with removal", 5, {1, 1, 0, 0}, {},
     "m4<Enter>5<Enter>99<Enter>y<Enter>", one_to(5), {0, 0}, {1, 1, 0, 0}},
    {"M of the last lines beyond the end, kept", 5, {1, 1, 0, 0}, {},
     "m4<Enter>5<Enter>99<Enter><Enter>", {1, 2, 3, 4, 4, 5, 5}, {4, 7}, {1, 1, 0, 0}},
    {"M offers the marks and the current line", 6, {6, 6, 0, 0}, {2, 3},
     "m<Enter><Enter><Enter>y<Enter>", {1, 4, 5, 2, 3, 6}, {0, 0}, {6, 6, 0, 0}},
    {"M asks again for numbers out of range", 5, {1, 1, 0, 0}, {},
     "m0<Enter>9<Enter>2<Enter>1<Enter>3<Enter>0<Enter>5<Enter>y<Enter>", {1, 4, 2, 3, 5},
     {0, 0}, {1, 1, 0, 0}},
    {"M asked again for the destination takes the current line", 10, {7, 7, 0, 0}, {},
     "m2<Enter>3<Enter>0<Enter><Enter><Enter>", {1, 2, 3, 4, 5, 6, 2, 3, 7, 8, 9, 10}, {2, 3},
     {7, 7, 0, 0}},
    {"M left at the begin", 5, {1, 1, 0, 0}, {}, "m4<Esc>", one_to(5), {4, 0}, {1, 1, 0, 0}},
    {"M left at the end", 5, {1, 1, 0, 0}, {}, "m2<Enter>4<Esc>", one_to(5), {2, 4},
     {1, 1, 0, 0}},
    {"M left at the destination", 5, {1, 1, 0, 0}, {}, "m2<Enter>3<Enter>1<Esc>", one_to(5),
     {2, 3}, {1, 1, 0, 0}},
    {"M left at the removal question keeps the copy", 5, {1, 1, 0, 0}, {},
     "m2<Enter>3<Enter>1<Enter>y<Esc>", {2, 3, 1, 2, 3, 4, 5}, {4, 5}, {1, 1, 0, 0}},
    {"R of the first lines", 10, {5, 5, 3, 0}, {}, "r1<Enter>3<Enter>", {4, 5, 6, 7, 8, 9, 10},
     {0, 0}, {1, 1, 3, 0}},
    {"R of the last lines of a long text", 40, {20, 20, 3, 1}, {}, "r38<Enter>40<Enter>",
     one_to(37), {0, 0}, {37, 24, 0, 0}},
    {"R of the last lines but one", 10, {2, 2, 3, 0}, {}, "r8<Enter>9<Enter>",
     {1, 2, 3, 4, 5, 6, 7, 10}, {0, 0}, {8, 8, 0, 0}},
    {"R of the whole text", 10, {5, 5, 3, 0}, {4, 6}, "r1<Enter>10<Enter>", {}, {0, 0},
     {1, 1, 0, 0}},
    {"R in the middle keeps the row and column", 100, {60, 10, 3, 0}, {},
     "r50<Enter>51<Enter>", [] {
       std::vector<int> n = one_to(100);
       n.erase(n.begin() + 49, n.begin() + 51);
       return n;
     }(),
     {0, 0}, {50, 10, 3, 0}},
    {"R with the end above the begin asks again", 8, {1, 1, 0, 0}, {5, 3},
     "r<Enter><Enter>6<Enter>", {1, 2, 3, 4, 7, 8}, {0, 0}, {5, 5, 0, 0}},
    {"R lowers the end to the last line", 8, {1, 1, 0, 0}, {}, "r7<Enter>99<Enter>",
     one_to(6), {0, 0}, {6, 6, 0, 0}},
    {"R left at the end", 8, {1, 1, 0, 0}, {}, "r3<Enter>99<Esc>", one_to(8), {3, 99},
     {1, 1, 0, 0}},
};

// M puts its copy in front of the destination line and only then asks about removing the source,
// which is why leaving at that question keeps the copy. Moving 2 and 3 to 6 gives 1 4 5 2 3 6, and
// the removal clears the marks. Without removal the marks stay on the source, and a copy placed
// inside it widens them: 3 to 6 copied to 5 leaves marks 3 and 10.
TEST(Blocks, MoveAndRemoveRanges) {
  for (const BlockCase& c : block_cases) {
    EditorOn editor(numbered_lines(c.lines));
    editor.place(c.from);
    // The marks have to be set before the keys, since an empty answer takes the number offered
    // from them.
    editor.state().buffer().block_begin = c.marks.begin;
    editor.state().buffer().block_end = c.marks.end;
    editor->keys(c.keys);
    const core::EditBuffer& b = editor.state().buffer();
    EXPECT_EQ(editor.lines(), lines_numbered(c.result)) << c.name;
    EXPECT_EQ((Marks{b.block_begin, b.block_end}), c.to_marks) << c.name;
    EXPECT_EQ(editor.where(), c.to) << c.name;
    EXPECT_EQ(b.mode, core::Mode::command) << c.name;
    // The status line is back, so no prompt or message is still open.
    EXPECT_EQ(editor->row_text(0).substr(0, 5), "LINE:") << c.name;
  }
}

// The rows of lines 1..8 that are shown in the block attribute.
std::vector<int> highlighted_rows(EditorOn& editor) {
  std::vector<int> rows;
  // Row 0 is the status line. Row and line number agree only while the text is not scrolled, which
  // holds for the eight lines used here.
  for (int row = 1; row <= 8; ++row) {
    if (editor->attr_at(row, 0) == editor.state().build.block_attribute) rows.push_back(row);
  }
  return rows;
}

TEST(Blocks, MarksAreShownAndFollowTheirLines) {
  EditorOn editor(numbered_lines(8));
  editor->keys("<Down><C-B><Down><Down><C-E>");
  EXPECT_EQ(highlighted_rows(editor), (std::vector<int>{2, 3, 4}));
  editor->keys("<Up><Up><Up>k");  // a line above the block goes: the marks move up with it
  EXPECT_EQ(highlighted_rows(editor), (std::vector<int>{1, 2, 3}));
  editor->keys("<Down><C-U>");    // a line put back inside the block widens it
  EXPECT_EQ(highlighted_rows(editor), (std::vector<int>{1, 2, 3, 4}));
  editor->keys("m<Enter><Enter>8<Enter><Enter>");  // the copy in front of line 8
  EXPECT_EQ(highlighted_rows(editor), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(editor->row_text(8).substr(0, 7), "line 2 ");

  editor->keys("<Down><Down><Down><C-B>");  // ^B below ^E: nothing is highlighted
  EXPECT_TRUE(highlighted_rows(editor).empty());
}

TEST(Blocks, EachBufferHasItsOwnMarks) {
  EditorOn editor(numbered_lines(5));
  editor->keys("<Down><C-B><Down><C-E>");
  editor->keys("fb<Enter>ALT.TXT<Enter>");
  // The checks that follow read the current buffer, so the test has to stop here if the switch did
  // not happen.
  ASSERT_EQ(editor.state().current_buffer, 1);
  EXPECT_EQ(editor.state().buffer().block_begin, 0);
  editor->keys("ix<Esc><C-B>");
  editor->keys("fb<Enter>");
  ASSERT_EQ(editor.state().current_buffer, 0);
  EXPECT_EQ(editor.state().buffer().block_begin, 2);
  EXPECT_EQ(editor.state().buffer().block_end, 3);
  EXPECT_EQ(editor.state().buffers[1].block_begin, 1);
}

TEST(Blocks, MoveBeyondTheCapacityIsRefused) {
  EditorOn editor(numbered_lines(5));
  // Five lines and two copied ones make seven. The limit applies to the copy, before the removal
  // question, so a move that would end with five lines again is refused too.
  editor.state().buffer().max_lines = 6;
  editor->keys("m2<Enter>3<Enter>5<Enter>");
  EXPECT_NE(editor->row_text(0).find("MAXIMUM LINES EXCEEDED"), std::string::npos);
  editor->keys(" ");  // the key the message waits for
  EXPECT_EQ(editor.lines(), numbered_lines(5));
  // The answers typed before the refusal stay behind as marks.
  EXPECT_EQ(editor.state().buffer().block_begin, 2);
  EXPECT_EQ(editor.state().buffer().block_end, 3);
  EXPECT_EQ(editor.state().buffer().cannot_save, 1);
}

TEST(Blocks, PromptsShowTheOfferedNumbers) {
  EditorOn editor(numbered_lines(20));
  editor.place({12, 12, 0, 0});
  // Only the begin mark is set, so the end prompt has nothing of its own to offer and shows the
  // begin, 3. The destination prompt offers the current line, 12.
  editor.state().buffer().block_begin = 3;
  editor->keys("m");
  EXPECT_EQ(editor->row_text(0).substr(0, 22), "BEGIN. OF SOURCE: 3   ");
  editor->keys("<Enter>");
  EXPECT_EQ(editor->row_text(0).substr(42, 2), "3 ");
  editor->keys("<Enter>");
  EXPECT_EQ(editor->row_text(0).substr(64, 3), "12 ");
  editor->keys("<Enter>");
  EXPECT_EQ(editor->row_text(0).substr(0, 17), "REMOVE SOURCE? N ");
  editor->keys("<Esc>r");
  EXPECT_EQ(editor->row_text(0).substr(0, 21), "BEGIN. OF SECTION: 3 ");
}

}  // namespace
