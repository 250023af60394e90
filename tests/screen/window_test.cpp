/*
 * Runs a whole headless editor on a small file and checks the drawn screen: text rows, attributes
 * and cursor. The window tests put a width, a shift or a block into the editor's fields and then
 * press N, whose redraw makes them visible. The start-up tests follow the way from a given or
 * typed file name to the first full screen. The last test covers a message longer than row 0,
 * which spills into the text and must be cleaned up by the next key.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/line_store.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

using testing_support::Build;
using testing_support::EditorOptions;
using testing_support::HeadlessEditor;

// Distinct characters so that a shift by 8 shows which ones are drawn.
std::string digits(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

// Also cuts: text beyond 80 characters would be lost without notice, so expected rows must not be
// longer.
std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// The lengths sit at the edges of the window. Without numbers 79 characters fit and 80 bring the
// "-"; with numbers 75 already do. After one shift of 8 the line of 8 is empty and the line of 9
// shows one character; after two the line of 17 does. This array must stay above window_cases,
// which is built from it at start-up in order of definition.
const std::string lines[] = {digits(79), digits(80), digits(75), digits(8), digits(9), digits(17)};

std::string window_file() {
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file;
}

struct WindowCase {
  const char* name;
  int number_width;
  int shift;
  std::string rows[7];  // screen rows 1..7 (row 7 lies past the last line)
};

// A "-" in the last column marks text that goes on to the right, so it takes the place of a
// character: 5 + 74 + 1 = 80 with numbers on. Lines shorter than the shift are written out as
// literals, because substr throws when it starts beyond the end of a string.
const WindowCase window_cases[] = {
    {"numbers off",
     0,
     0,
     {padded(lines[0]), lines[1].substr(0, 79) + "-", padded(lines[2]), padded(lines[3]),
      padded(lines[4]), padded(lines[5]), padded("")}},
    {"numbers on",
     5,
     0,
     {"1   :" + lines[0].substr(0, 74) + "-", "2   :" + lines[1].substr(0, 74) + "-",
      "3   :" + lines[2].substr(0, 74) + "-", padded("4   :" + lines[3]),
      padded("5   :" + lines[4]), padded("6   :" + lines[5]), padded("")}},
    {"shifted one step",
     0,
     1,
     {padded(lines[0].substr(8)), padded(lines[1].substr(8)), padded(lines[2].substr(8)),
      padded(""), padded("I"), padded(lines[5].substr(8)), padded("")}},
    {"shifted two steps with numbers",
     5,
     2,
     {padded("1   :" + lines[0].substr(16)), padded("2   :" + lines[1].substr(16)),
      padded("3   :" + lines[2].substr(16)), padded("4   :"), padded("5   :"),
      padded("6   :Q"), padded("")}},
};

EditorOptions options(const std::string& name, Build build = testing_support::default_build()) {
  EditorOptions o;
  o.build = build;
  o.command_tail = name;
  return o;
}

// The line-number command redraws the window: set the other width, then N switches to it.
void show_window(HeadlessEditor& h, int number_width, int shift) {
  // Works for widths 0 and 5 only: asked for 5 it stores 0, and N turns that into 5.
  h.editor().window.number_width = 5 - number_width;
  h.editor().window.horizontal_shift = shift;
  h.keys("N");
}

TEST(Window, ShowsLinesWithNumbersAndShifts) {
  HeadlessEditor h(options("WINDOW.TXT"));
  h.write_file("window.txt", window_file());
  h.start();
  // One editor serves all the cases, so each redraw must also wipe what the case before it left on
  // the rows.
  for (const WindowCase& c : window_cases) {
    show_window(h, c.number_width, c.shift);
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(h.row_text(row), c.rows[row - 1]) << c.name << ", row " << row;
    EXPECT_EQ(h.row_text(24), padded("")) << c.name;
    EXPECT_EQ(h.cursor(), (std::pair<int, int>{1, c.number_width})) << c.name;
  }
}

TEST(Window, MarkedLinesAreHighlightedNumberFieldIncluded) {
  for (const Build build : {Build::pc, Build::int49}) {
    HeadlessEditor h(options("WINDOW.TXT", build));
    h.write_file("window.txt", window_file());
    h.start();
    const console::BuildValues& values = h.editor().build;
    h.editor().buffer().block_begin = 1;
    h.editor().buffer().block_end = 1;
    show_window(h, 5, 0);
    EXPECT_EQ(h.attr_at(1, 0), values.block_attribute);
    EXPECT_EQ(h.attr_at(1, 40), values.block_attribute);
    EXPECT_EQ(h.attr_at(2, 0), values.text_attribute);
    EXPECT_EQ(h.attr_at(2, 40), values.text_attribute);
    EXPECT_EQ(h.attr_at(7, 0), values.text_attribute);
  }
}

TEST(Window, LineNumbersTwiceLeaveTheScreenAsItWas) {
  HeadlessEditor h(options("WINDOW.TXT"));
  h.write_file("window.txt", window_file());
  h.keys("<Down><Right><Right>");
  const std::string before = h.screen_text();
  const auto cursor = h.cursor();
  h.keys("N");
  EXPECT_EQ(h.cursor(), (std::pair<int, int>{cursor.first, cursor.second + 5}));
  EXPECT_EQ(h.row_text(2).substr(0, 5), "2   :");
  h.keys("<C-N>");
  EXPECT_EQ(h.screen_text(), before);
  EXPECT_EQ(h.cursor(), cursor);
}

TEST(Window, AnEmptyBufferShowsBlankRows) {
  HeadlessEditor h(options("NEW.TXT"));
  // N does switch the numbers on, as the cursor at column 5 shows, but a row without a line gets
  // no number field.
  h.keys("N");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.row_text(row), padded("")) << row;
  EXPECT_EQ(h.attr_at(12, 40), h.editor().build.text_attribute);
  EXPECT_EQ(h.cursor(), (std::pair<int, int>{1, 5}));
}

TEST(StartUp, WithANameShowsTheFileAndTheStatusLine) {
  HeadlessEditor h(options("window.txt"));
  h.write_file("window.txt", window_file());
  h.start();
  EXPECT_EQ(h.row_text(0),
            "LINE: 1       COL: 1     MODE: COMMAND      FILE: WINDOW.TXT             MERIVEX");
  EXPECT_EQ(h.attr_at(0, 40), h.editor().build.status_attribute);
  EXPECT_EQ(h.row_text(1), padded(lines[0]));
  EXPECT_EQ(h.cursor(), (std::pair<int, int>{1, 0}));
  EXPECT_EQ(h.cursor_registers(), testing_support::cursor_registers_of(h.build()).command);
}

TEST(StartUp, WithoutANameAsksForOne) {
  HeadlessEditor h;
  h.write_file("window.txt", window_file());
  h.start();
  EXPECT_EQ(h.row_text(0), padded("FILE NAME:"));
  EXPECT_EQ(h.row_text(1), padded(""));
  // "FILE NAME:" takes columns 0 to 9 and a blank follows, so the answer starts at 11; the ten
  // characters of WINDOW.TXT later bring the cursor to 21.
  EXPECT_EQ(h.cursor(), (std::pair<int, int>{0, 11}));
  h.keys("\\no\\such.dir<Enter>");  // unusable: asked again on a cleared screen
  EXPECT_EQ(h.row_text(0), padded("FILE NAME:"));
  h.keys("<Esc>");  // the primary buffer cannot go without a name
  EXPECT_EQ(h.row_text(0), padded("FILE NAME:"));
  h.keys("winx<BS>dow.txt");
  EXPECT_EQ(h.row_text(0), padded("FILE NAME: WINDOW.TXT"));
  EXPECT_EQ(h.cursor(), (std::pair<int, int>{0, 21}));
  h.keys("<Enter>");
  EXPECT_EQ(h.row_text(0).substr(42, 22), "  FILE: WINDOW.TXT    ");
  EXPECT_EQ(h.row_text(2), lines[1].substr(0, 79) + "-");
}

TEST(Messages, AMessageWithADeepPathRunsOntoTheNextRow) {
  const std::string path = "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF";
  HeadlessEditor h(options(path + "\\DEEP.TXT"));
  h.write_file("aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/deep.txt", "x\r\n");
  h.start();
  // The store counts in units of 16 bytes, the message in bytes.
  const unsigned free_bytes = store::store_largest_free(h.editor().store) * 16u;
  h.keys("<C-W>");
  const std::string message =
      "MEMORY: " + std::to_string(free_bytes) + "     LOGGED DISK: C     PATH: " + path;
  // Stops the test here if nothing spills over: message.size() - 80 is unsigned and would wrap
  // round, and substr(80) would throw. The fixed words and the path alone make 8 + 30 + 54 = 92
  // characters.
  ASSERT_GT(message.size(), 80u);
  EXPECT_EQ(h.row_text(0), message.substr(0, 80));
  EXPECT_EQ(h.row_text(1).substr(0, message.size() - 80), message.substr(80));
  EXPECT_EQ(h.attr_at(1, 0), h.editor().build.status_attribute);
  h.keys("x");  // the key that ends the message brings line 1 back over the spilled part
  EXPECT_EQ(h.row_text(1), padded("x"));
  EXPECT_EQ(h.attr_at(1, 0), h.editor().build.text_attribute);
  EXPECT_EQ(h.row_text(0).substr(0, 8), "LINE: 1 ");
}

}  // namespace
