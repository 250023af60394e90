#include <gtest/gtest.h>

#include "host/headless.hpp"
#include "tests/support/headless_editor.hpp"

namespace console_tests {
namespace {

using testing_support::Build;
using host::CursorShape;

// build, mono; status and text cell attributes as stored; CH, CL in COMMAND and INSERT mode
struct BuildCase {
  Build build;
  bool mono;
  std::uint8_t status, text;
  std::uint8_t command_ch, command_cl, insert_ch, insert_cl;
};
constexpr BuildCase build_cases[] = {
    {Build::pc, false, 0x24, 0x07, 0x06, 0x07, 0x03, 0x07},
    {Build::pc, true, 0x70, 0x07, 0x0A, 0x0B, 0x05, 0x0B},
    {Build::int49, false, 0x2C, 0x0F, 0x60, 0x0B, 0x05, 0x0B},
};

host::Frame shown(testing_support::HeadlessEditor& e) {
  return dynamic_cast<host::HeadlessTerminal&>(*e.machine().ports.terminal).last_frame();
}

// The editor on each backend: cells in that build's attributes, the cursor registers of each
// mode, and the frame the terminal was last given matching video memory.
TEST(WholeEditorDisplay, EachBuildShowsItsAttributesAndCursorShapes) {
  for (const BuildCase& c : build_cases) {
    testing_support::EditorOptions options;
    options.build = c.build;
    options.mono = c.mono;
    options.command_tail = "A.TXT";
    testing_support::HeadlessEditor e(options);
    e.write_file("a.txt", "hello\r\nworld\r\n");
    e.start();
    EXPECT_EQ(e.attr_at(0, 0), c.status);
    EXPECT_EQ(e.attr_at(1, 0), c.text);
    EXPECT_EQ(e.cursor_registers(), std::pair(c.command_ch, c.command_cl));
    host::Frame frame = shown(e);
    EXPECT_EQ(frame.cursor_shape, CursorShape::underline);
    EXPECT_EQ(frame.cells[80].ch, 'h');

    e.keys("<Down>i<Right>X");
    EXPECT_EQ(e.row_text(2).substr(0, 6), "wXorld");
    EXPECT_EQ(e.cursor_registers(), std::pair(c.insert_ch, c.insert_cl));
    frame = shown(e);
    EXPECT_EQ(frame.cursor_shape, CursorShape::bar);
    EXPECT_EQ(frame.cells[161].ch, 'X');
    EXPECT_EQ((std::pair{frame.cursor_row, frame.cursor_column}), e.cursor());
  }
}

// Column 1000 in the status line: cut to three digits on the PC, whole in the INT 49h field of
// four; the mode name starts in column 31 on both.
TEST(WholeEditorDisplay, StatusColumnFieldHasEachBuildsWidth) {
  testing_support::HeadlessEditor e(testing_support::edit_options("A.TXT"));
  e.write_file("a.txt", std::string(1200, 'x') + "\r\n");
  e.start();
  e.editor().buffer().cursor_column = 7;
  e.editor().window.horizontal_shift = 124;  // text position 8 + 8 * 124 = 1000
  e.keys("<Esc>");
  const char* expected = e.build() == Build::pc ? "COL: 100   MODE: COMMAND" : "COL: 1000  MODE: COMMAND";
  EXPECT_EQ(e.row_text(0).substr(14, 24), expected);
}

}  // namespace
}  // namespace console_tests
