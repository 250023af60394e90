/*
 * Draws on an editor that has no file and reads back what the fake console recorded: cells, cursor
 * position and clear count. Each test builds its own ScreenEditor, so the records start untouched.
 * A position still at {-1, -1} therefore means that the cursor was not set.
 */
#include <gtest/gtest.h>

#include "console/int49/int49_build_values.hpp"
#include "console/pc/pc_build_values.hpp"
#include "screen/screen.hpp"
#include "tests/screen/screen_fixture.hpp"

namespace {

using namespace screen_testing;

TEST(ClearScreen, HomesTheCursorOnlyOnThePc) {
  ScreenEditor pc(console::pc::build_values());
  screen::clear_screen(pc.editor);
  EXPECT_EQ(pc.console.clears, 1);
  EXPECT_EQ(pc.console.position, (std::pair<int, int>{0, 0}));
  ScreenEditor int49(console::int49::build_values());
  screen::clear_screen(int49.editor);
  EXPECT_EQ(int49.console.clears, 1);
  EXPECT_EQ(int49.console.position, (std::pair<int, int>{-1, -1}));
}

// The write at (24, 78) starts at cell 24 * 80 + 78 = 1998. The console notes cells_end before it
// drops an overlong write, so 2000 shows that put_at itself cut "XYZ".
TEST(PutAt, RunsOnIntoTheNextRowButNotPastTheScreen) {
  ScreenEditor s(console::pc::build_values());
  screen::put_at(s.editor, 0, 78, 0x24, "ABCD");
  EXPECT_EQ(s.console.row_text(0, 78, 2), "AB");
  EXPECT_EQ(s.console.row_text(1, 0, 3), "CD ");
  EXPECT_EQ(s.attr(1, 1), 0x24);
  screen::put_at(s.editor, 24, 78, 0x24, "XYZ");  // the cell after (24, 79) is no screen cell
  EXPECT_EQ(s.console.row_text(24, 78, 2), "XY");
  EXPECT_EQ(s.console.cells_end, 2000);
  screen::put_at(s.editor, 5, 5, 0x24, "");
  EXPECT_EQ(s.attr(5, 5), 0);
  EXPECT_EQ(s.console.position, (std::pair<int, int>{-1, -1}));
}

TEST(DrawBox, FramesWithDoubleLinesAndBlanksTheInside) {
  ScreenEditor s(console::pc::build_values());
  // Filled first, so that the blanks at columns 11 to 14 must come from draw_box and the x at 9
  // and 16 bound its width.
  screen::put_at(s.editor, 3, 0, 0x07, std::string(80, 'x'));
  screen::draw_box(s.editor, 2, 10, 5, 15, 0x02);
  EXPECT_EQ(s.console.row_text(2, 10, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(s.console.row_text(3, 9, 8), "x\xBA    \xBAx");
  EXPECT_EQ(s.console.row_text(4, 10, 6), "\xBA    \xBA");
  EXPECT_EQ(s.console.row_text(5, 10, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
  EXPECT_EQ(s.attr(5, 15), 0x02);
}

}  // namespace
