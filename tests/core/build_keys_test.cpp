// The keys in which the two machines differ: each machine's own key for page up and down, end,
// word left and right and kill line is the same command in every mode; the PC's shifted
// keypad digits are commands there and typed characters on the INT 49h machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::Place;
using testing_support::Build;
using Lines = std::vector<std::string>;

struct KeyCase {
  const char* keys;  // typed in INSERT mode after the cursor is placed
  Place from;        // on "line 1".."line 100"
  Place to;
  int line_count;
};

// The six commands of the keys that differ, as they act on 100 numbered lines.
// keys, from (line, row, column, shift), to, line count after
const KeyCase command_cases[] = {
    {"<PgDn>", {1, 1, 0, 0}, {25, 1, 0, 0}, 100},
    {"<PgUp>", {48, 1, 0, 0}, {24, 1, 0, 0}, 100},
    {"<End>", {1, 1, 0, 0}, {24, 24, 0, 0}, 100},
    {"<WordRight>", {1, 1, 0, 0}, {1, 1, 5, 0}, 100},
    {"<WordLeft>", {1, 1, 5, 0}, {1, 1, 0, 0}, 100},
    {"<KillLine>", {3, 3, 2, 0}, {3, 3, 2, 0}, 99},
};

void expect_command(EditorOn& editor, const KeyCase& c, const std::string& keys) {
  EXPECT_EQ(editor.where(), c.to) << keys;
  EXPECT_EQ(editor.state().buffer().line_count, c.line_count) << keys;
  EXPECT_EQ(editor.state().buffer().mode, core::Mode::insert) << keys;
}

TEST(BuildKeys, EachMachinesKeysAreTheSameCommandsInEveryMode) {
  for (const KeyCase& c : command_cases) {
    EditorOn editor(motion_testing::numbered_lines(100));
    editor->keys("i");
    editor.place(c.from);
    editor->keys(c.keys);
    expect_command(editor, c, c.keys);
  }
}

// The same commands from the PC's shifted keypad (keypad 8, 2, 7, 6, 4 and . with shift).
TEST(BuildKeys, ShiftedKeypadDigitsAreCommandsOnThePc) {
  const char* const shifted[] = {"<S-2>", "<S-8>", "<S-7>", "<S-6>", "<S-4>", "<S-.>"};
  for (std::size_t i = 0; i < std::size(command_cases); ++i) {
    EditorOn editor(motion_testing::numbered_lines(100), Build::pc);
    editor->keys("i");
    editor.place(command_cases[i].from);
    editor->keys(shifted[i]);
    expect_command(editor, command_cases[i], shifted[i]);
  }
}

TEST(BuildKeys, ShiftedDigitsAreTypedOnInt49) {
  EditorOn editor({"ab"}, Build::int49);
  editor->keys("i<S-8><S-2><S-6><S-4><S-7><S-.>");
  EXPECT_EQ(editor.lines(), Lines{"82647.ab"});
  EXPECT_EQ(editor.where(), (Place{1, 1, 6, 0}));
}

// The INT 49h machine's dedicated keys are no commands on the PC: 88h and 86h are unknown
// extended keys there, typed as the characters of their scan codes.
TEST(BuildKeys, Int49KeyWordsAreTypedOnThePc) {
  EditorOn editor({"ab"}, Build::pc);
  editor->keys("i<0x8800><0x8600>");
  EXPECT_EQ(editor.lines(), Lines{"\x88\x86" "ab"});
  EXPECT_EQ(editor.where(), (Place{1, 1, 2, 0}));
}

}  // namespace
