/*
 * Opens the help screen in a headless editor, compares it with expected rows, and leaves it again
 * by several keys to see that the text window, mode and cursor come back. The expected rows are
 * partly written out here and partly taken from screen::help_row: the first pin the wording and
 * frame, the second cover every row from 1 to 24.
 */
#include "screen/help.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_editor.hpp"

namespace {

using testing_support::EditorOptions;
using testing_support::HeadlessEditor;

std::string repeated(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// Code page 437 frame bytes: ╔ ╗ ╚ ╝ ═ ║ ╠ ╣ ╤ ╦ ╧ ╩ │
constexpr char tl = '\xC9', tr = '\xBB', bl = '\xC8', br = '\xBC', h = '\xCD', v = '\xBA',
               lt = '\xCC', rt = '\xB9', ht = '\xD1', hc = '\xCB', hb = '\xCF', hcb = '\xCA',
               bar = '\xB3';

struct FrameRow {
  int row;
  std::string text;
};

// Each row is 80 cells wide; row 3 adds up as 1 + 3 + 1 + 32 + 1 + 3 + 1 + 37 + 1. The std::string
// around a literal after v is needed, as a char plus a literal would be pointer arithmetic.
const FrameRow frame_rows[] = {
    {1, tl + repeated(h, 78) + tr},
    {2, v + std::string("                            HELP INFORMATION                                  ") + v},
    {3, lt + repeated(h, 3) + ht + repeated(h, 32) + hc + repeated(h, 3) + ht + repeated(h, 37) + rt},
    {4, v + std::string("   ") + bar + " B - Beginning of screen, file  " + v + "   " + bar +
            " ^A - Append next line               " + v},
    {9, v + std::string(" M ") + bar + " H - Display help information   " + v + " D " + bar +
            " ^G - Get a line                     " + v},
    {23, v + std::string("   ") + bar + " Z - Zap to end of line         " + v + "   " + bar +
             " SHIFT-RETURN - Break a line         " + v},
    {24, bl + repeated(h, 3) + hb + repeated(h, 32) + hcb + repeated(h, 3) + hb + repeated(h, 37) + br},
};

void expect_help_screen(HeadlessEditor& e) {
  for (const FrameRow& r : frame_rows) EXPECT_EQ(e.row_text(r.row), r.text) << "row " << r.row;
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(e.row_text(row), screen::help_row(row)) << "row " << row;
    EXPECT_EQ(e.attr_at(row, 0), e.editor().build.list_attribute);
    EXPECT_EQ(e.attr_at(row, 79), e.editor().build.list_attribute);
  }
  EXPECT_EQ(e.row_text(0).substr(22, 20), "   MODE: HELP       ");
  EXPECT_EQ(e.cursor(), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(e.cursor_registers(), testing_support::cursor_registers_of(e.build()).hidden);
}

TEST(Help, ShowsTheFramedTableUntilAnyKeyThenCommandMode) {
  EditorOptions options;
  options.command_tail = "T.TXT";
  HeadlessEditor e(options);
  e.write_file("t.txt", "first line\r\nsecond\r\n");
  // Puts the cursor on screen row 2, so that coming back to the old place differs from a reset to
  // the first line.
  e.keys("<Down>");
  // Skips the 80 cells of row 0 and the line break after them. Row 0 shows the mode and is checked
  // on its own.
  const std::string window = e.screen_text().substr(81);
  for (const char* leave : {"<Esc>", "<F1>", "x"}) {
    e.keys("H");
    expect_help_screen(e);
    // The key must only close the help: were it also run as a command, the mode, window or cursor
    // checks below could fail.
    e.keys(leave);
    EXPECT_EQ(e.screen_text().substr(81), window) << leave;
    EXPECT_EQ(e.editor().buffer().mode, core::Mode::command) << leave;
    EXPECT_EQ(e.row_text(0).substr(22, 20), "   MODE: COMMAND    ") << leave;
    EXPECT_EQ(e.cursor(), (std::pair<int, int>{2, 0})) << leave;
    EXPECT_EQ(e.cursor_registers(), testing_support::cursor_registers_of(e.build()).command) << leave;
  }
  EXPECT_EQ(e.read_file("t.txt"), "first line\r\nsecond\r\n");
  EXPECT_EQ(e.editor().recorder.recording_key, 0);  // the F1 that left the screen was no command
}

}  // namespace
