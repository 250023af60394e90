/*
 * Checks the commands that remove, restore, copy, open, break, join and cut lines, by sending keys
 * to a headless editor and reading the buffer back. A table covers the effect on the lines and the
 * cursor, with a new editor for each case. The later tests cover state that outlasts one command:
 * the kill stack and the held line, both shared by the two buffers, and the limits on line length
 * and line count. Several also read screen rows, since a correct buffer does not prove a correct
 * display.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/buffer_switch.hpp"
#include "store/edit_buffers.hpp"
#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::Place;
using Lines = std::vector<std::string>;

struct LineCase {
  const char* name;
  Lines lines;
  Place from;
  const char* keys;
  // The whole file is compared, so a stray extra line fails the case. That is how yanking an empty
  // held line is shown to insert nothing.
  Lines result;
  Place to;
};

// name, file lines, from (line, row, column, shift), keys, resulting lines, resulting place
const LineCase line_cases[] = {
    {"kill a middle line", {"A", "B", "C"}, {2, 2, 1, 0}, "k", {"A", "C"}, {2, 2, 1, 0}},
    {"kill the last line empties it", {"A", "B", "C"}, {3, 3, 0, 0}, "K", {"A", "B", ""},
     {3, 3, 0, 0}},
    {"kill the only line", {"A"}, {1, 1, 0, 0}, "k", {""}, {1, 1, 0, 0}},
    {"unkill brings kills back in order", {"A", "B", "C", "D"}, {2, 2, 0, 0}, "kk<C-U><C-U>",
     {"A", "B", "C", "D"}, {2, 2, 0, 0}},
    {"unkill with an empty stack", {"A", "B"}, {1, 1, 0, 0}, "<C-U>", {"A", "B"}, {1, 1, 0, 0}},
    {"get and yank twice", {"A", "B"}, {1, 1, 0, 0}, "<C-G><Down><C-Y><C-Y>",
     {"A", "A", "A", "B"}, {2, 2, 0, 0}},
    {"yank an empty held line", {"A", "", "C"}, {2, 2, 0, 0}, "<C-G><C-Y>", {"A", "", "C"},
     {2, 2, 0, 0}},
    {"open a line", {"A", "B"}, {2, 2, 3, 0}, "o", {"A", "", "B"}, {2, 2, 3, 0}},
    {"break at the cursor", {"abcdef"}, {1, 1, 3, 0}, "<S-Enter>", {"abc", "def"}, {2, 2, 0, 0}},
    {"break just past the end", {"abc"}, {1, 1, 3, 0}, "<S-Enter>", {"abc", ""}, {2, 2, 0, 0}},
    {"break in a shifted window", {"abcdefghij"}, {1, 1, 1, 1}, "<S-Enter>", {"abcdefghi", "j"},
     {2, 2, 0, 0}},
    {"no break further right", {"abc"}, {1, 1, 4, 0}, "<S-Enter>", {"abc"}, {1, 1, 4, 0}},
    {"no break in column 0", {"abcdefghij"}, {1, 1, 0, 1}, "<S-Enter>", {"abcdefghij"},
     {1, 1, 0, 1}},
    {"return in COMMAND mode moves on", {"A", "B", "C"}, {1, 1, 2, 1}, "<Enter>", {"A", "B", "C"},
     {2, 2, 0, 0}},
    {"return in CHANGE mode moves on", {"A", "B"}, {1, 1, 2, 0}, "c<Enter>", {"A", "B"},
     {2, 2, 0, 0}},
    {"return in INSERT mode opens a line", {"A", "B", "C"}, {1, 1, 2, 0}, "i<Enter>",
     {"A", "", "B", "C"}, {2, 2, 0, 0}},
    {"return on the last line appends", {"A", "B"}, {2, 2, 1, 0}, "<Enter>", {"A", "B", ""},
     {3, 3, 0, 0}},
    {"return on the last line appends once in INSERT", {"A", "B"}, {2, 2, 0, 0}, "i<Enter>",
     {"A", "B", ""}, {3, 3, 0, 0}},
    {"return on row 24 scrolls", motion_testing::numbered_lines(30), {24, 24, 0, 0}, "<Enter>",
     motion_testing::numbered_lines(30), {25, 24, 0, 0}},
    {"join with the next line", {"AB", "CD", "E"}, {1, 1, 1, 0}, "<C-A>", {"ABCD", "E"},
     {1, 1, 1, 0}},
    {"no join on the last line", {"AB", "CD"}, {2, 2, 0, 0}, "<C-A>", {"AB", "CD"}, {2, 2, 0, 0}},
    {"zap from the first character", {"abc"}, {1, 1, 0, 0}, "z", {""}, {1, 1, 0, 0}},
    {"zap from the cursor", {"abc"}, {1, 1, 1, 0}, "<C-Z>", {"a"}, {1, 1, 1, 0}},
    {"zap past the end", {"abc"}, {1, 1, 5, 0}, "z", {"abc"}, {1, 1, 5, 0}},
    {"delete characters under the cursor", {"abcd"}, {1, 1, 1, 0}, "dd", {"ad"}, {1, 1, 1, 0}},
    {"delete the last character", {"abc"}, {1, 1, 2, 0}, "<Del>", {"ab"}, {1, 1, 2, 0}},
    {"delete past the end", {"abc"}, {1, 1, 3, 0}, "d", {"abc"}, {1, 1, 3, 0}},
};

TEST(LineCommands, ChangeLinesAndMoveTheCursor) {
  for (const LineCase& c : line_cases) {
    EditorOn editor(c.lines);
    // A break splits at column + 8 * shift: column 1 with shift 1 cuts "abcdefghij" after nine
    // characters. Window column 0 is refused even when shifted, where it would be text index 8.
    editor.place(c.from);
    editor->keys(c.keys);
    EXPECT_EQ(editor.lines(), c.result) << c.name;
    EXPECT_EQ(editor.where(), c.to) << c.name;
  }
}

TEST(LineCommands, KillStackKeepsTheLastThirty) {
  Lines lines = motion_testing::numbered_lines(31);
  // The extra line takes the last place, so each of the 31 kills really removes a line; killing
  // the last line of a file would just empty it.
  lines.push_back("end");
  EditorOn editor(lines);
  for (int i = 0; i < 31; ++i) editor->keys("k");
  EXPECT_EQ(editor.lines(), Lines{"end"});
  EXPECT_EQ(editor.state().kills.count, 30);
  // One more unkill than there are entries: the last one finds the stack empty and must change
  // nothing.
  for (int i = 0; i < 31; ++i) editor->keys("<C-U>");
  Lines expected(lines.begin() + 1, lines.end());
  EXPECT_EQ(editor.lines(), expected);
}

TEST(LineCommands, KilledLinesAreShownAsTheWindowCloses) {
  EditorOn editor({"A", "B", "C"});
  editor->keys("<Down>k");
  EXPECT_EQ(editor->row_text(1).substr(0, 2), "A ");
  EXPECT_EQ(editor->row_text(2).substr(0, 2), "C ");
  // The row below the last line must be blanked, or the old "C" would be seen twice.
  EXPECT_EQ(editor->row_text(3).substr(0, 2), "  ");
  editor->keys("<C-U>");
  EXPECT_EQ(editor->row_text(2).substr(0, 2), "B ");
}

TEST(LineCommands, KillStackAndHeldLineServeBothBuffers) {
  EditorOn editor({"A", "B"});
  editor->keys("<C-G>k");                   // held "A", kill stack "A"; the primary keeps "B"
  editor->keys("fb<Enter>ALT.TXT<Enter>");  // opens the alternate buffer on a new file
  ASSERT_EQ(editor.state().current_buffer, 1);
  // The stack gives up its entry here, while the held line survives a yank and can be used again
  // below. The new buffer ends with exactly two lines, so no blank line is left over from its
  // empty start.
  editor->keys("<C-U><C-Y>");
  EXPECT_EQ(editor.lines(), (Lines{"A", "A"}));
  EXPECT_EQ(editor.state().kills.count, 0);

  files::switch_buffer(editor.state());
  // The helper reads whichever buffer is current, so after the switch this sees the primary,
  // unchanged by the work in the alternate.
  EXPECT_EQ(editor.lines(), Lines{"B"});
  editor->keys("<C-Y>");
  EXPECT_EQ(editor.lines(), (Lines{"A", "B"}));
}

TEST(LineCommands, ReturnInAnEmptyBufferGivesTwoLinesWithSlotsOfTheirOwn) {
  EditorOn editor({});
  editor->keys("<Enter>");
  EXPECT_EQ(editor.lines(), (Lines{"", ""}));
  EXPECT_EQ(editor.where(), (Place{2, 2, 0, 0}));
  // If the two new lines shared storage, the x typed on the second would turn up in the first as
  // well.
  editor->keys("ix");
  EXPECT_EQ(editor.lines(), (Lines{"", "x"}));
}

TEST(LineCommands, LinesMadeByReturnShowTheirNumbers) {
  EditorOn editor({"A"});
  // The width is set directly, with no redraw, so the numbers checked below come from the drawing
  // that the return itself causes.
  editor.state().window.number_width = 5;
  editor->keys("<Enter>");
  EXPECT_EQ(editor->row_text(2).substr(0, 5), "2   :");

  EditorOn empty({});
  empty.state().window.number_width = 5;
  empty->keys("<Enter>");
  EXPECT_EQ(empty->row_text(1).substr(0, 5), "1   :");
  EXPECT_EQ(empty->row_text(2).substr(0, 5), "2   :");
}

TEST(LineCommands, JoinPast32000OnlySoundsTheBell) {
  // 31999 + 2 = 32001 characters, one over the limit, so the first join must leave all three lines
  // alone.
  EditorOn editor({std::string(31999, 'a'), "bc", "d"});
  const int bells = editor->bells();
  editor->keys("<C-A>");
  EXPECT_EQ(editor->bells(), bells + 1);
  EXPECT_EQ(editor.lines().size(), 3u);
  editor->keys("<Down><C-A><Up><C-A>");  // "bcd" then 31999 + 3 characters, still too long
  EXPECT_EQ(editor.lines().size(), 2u);
  // Just one bell more than before: the short join of "bc" and "d" and the two cursor moves are
  // silent.
  EXPECT_EQ(editor->bells(), bells + 2);
}

TEST(LineCommands, FullBufferRefusesWithoutLosingLines) {
  EditorOn editor({"A", "B"});
  editor->keys("k");                       // "B" alone, "A" on the stack
  // Lowering the limit to the present line count makes the buffer full without needing a huge
  // file.
  editor.state().buffer().max_lines = 1;
  editor->keys("<Enter>");
  EXPECT_NE(editor->row_text(0).find("MAXIMUM LINES EXCEEDED"), std::string::npos);
  editor->keys(" ");                       // the key after the message
  // A refused unkill must not pop its entry, or the killed line would be lost; the count of 1
  // below checks this.
  editor->keys("<C-U>");
  editor->keys(" ");
  EXPECT_EQ(editor.lines(), Lines{"B"});
  EXPECT_EQ(editor.state().kills.count, 1);
  EXPECT_EQ(editor.where(), (Place{1, 1, 0, 0}));
  // Still set after the message has been dismissed and the status line is back.
  EXPECT_EQ(editor.state().buffer().cannot_save, 1);
  EXPECT_EQ(editor->row_text(0).substr(0, 6), "LINE: ");
}

}  // namespace
