/*
 * Checks the text of the status line apart from its drawing. The table cases set editor and buffer
 * fields directly, with no file loaded, and compare the string that status_line returns. The last
 * test then compares row 0 of the fake console with that same string and separates draw_status,
 * which leaves the cursor alone, from show_status, which also places it. Both builds are covered
 * because they differ in the width of the column field.
 */
#include <gtest/gtest.h>

#include "console/int49/int49_build_values.hpp"
#include "console/pc/pc_build_values.hpp"
#include "screen/screen.hpp"
#include "tests/screen/screen_fixture.hpp"

namespace {

using namespace screen_testing;

// One state of the editor and the line it must give. The numbers go into the editor unchecked, so
// a case can hold values that no loaded file would produce.
struct StatusCase {
  const char* name;
  bool int49;
  int line;
  int column;  // cursor_column
  // Counted in steps of 8 columns, while the line shows a column that starts at 1: shift 2 with
  // cursor_column 3 gives 2 * 8 + 3 + 1 = 20.
  int shift;
  int mode;
  int parenthesis;
  const char* file_name;
  const char* expected;  // the whole 80-character line
};

// GoogleTest shows a case by its name, not as a dump of its bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// name, INT 49h build, current_line, cursor_column, horizontal_shift, mode, ^P, file_name,
// expected line
constexpr StatusCase status_cases[] = {
    {"plain", false, 1, 0, 0, 0, 0, "TEST.TXT",
     "LINE: 1       COL: 1     MODE: COMMAND      FILE: TEST.TXT               MERIVEX"},
    {"column 1000 shows its first three digits", false, 12345, 999, 0, 2, 0, "A",
     "LINE: 12345   COL: 100   MODE: INSERT       FILE: A                      MERIVEX"},
    {"the shift counts in steps of 8", false, 7, 3, 2, 1, 0, "A",
     "LINE: 7       COL: 20    MODE: CHANGE       FILE: A                      MERIVEX"},
    {"COMMAND (P) fills the mode field", false, 1, 0, 0, 0, 1, "X",
     "LINE: 1       COL: 1     MODE: COMMAND (P)  FILE: X                      MERIVEX"},
    {"INSERT (P) leaves one blank", false, 1, 0, 0, 2, 1, "X",
     "LINE: 1       COL: 1     MODE: INSERT (P)   FILE: X                      MERIVEX"},
    {"a long name is cut to 14", false, 9999, 0, 0, 3, 0, "ABCDEFGH.TXTXYZ",
     "LINE: 9999    COL: 1     MODE: HELP         FILE: ABCDEFGH.TXTXY         MERIVEX"},
    {"an empty name", false, 0, 0, 0, 4, 0, "",
     "LINE: 0       COL: 1     MODE: DIR          FILE:                        MERIVEX"},
    {"a seven-digit line is cut to six", false, 1234567, 0, 0, 0, 0, "",
     "LINE: 123456  COL: 1     MODE: COMMAND      FILE:                        MERIVEX"},
    {"INT 49h: four-digit column field", true, 1, 999, 0, 0, 1, "TEST.TXT",
     "LINE: 1       COL: 1000  MODE: COMMAND (P)  FILE: TEST.TXT               MERIVEX"},
    {"INT 49h: five digits are cut to four", true, 1, 9, 1249, 0, 0, "",
     "LINE: 1       COL: 1000  MODE: COMMAND      FILE:                        MERIVEX"},
};

class StatusLine : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusLine, FillsItsFields) {
  const StatusCase& c = GetParam();
  ScreenEditor s(c.int49 ? console::int49::build_values() : console::pc::build_values());
  core::EditBuffer& b = s.editor.buffer();
  b.current_line = c.line;
  b.cursor_column = c.column;
  b.mode = static_cast<core::Mode>(c.mode);
  b.file_name = c.file_name;
  s.editor.window.horizontal_shift = c.shift;
  s.editor.typing.parenthesis_switch = c.parenthesis;
  const std::string line = screen::status_line(s.editor);
  ASSERT_EQ(line.size(), 80u);
  EXPECT_EQ(line, c.expected);
  // "MODE: " starts at 14 + 11 = 25 in both builds, as cut numbers never widen the LINE and COL
  // fields.
  EXPECT_EQ(line.find("MODE: ") + 6, 31u);
}

// CaseName is needed because GoogleTest takes only letters, digits and "_" here. Two descriptions
// that differ only in punctuation would give the same name, which it rejects.
INSTANTIATE_TEST_SUITE_P(Cases, StatusLine, testing::ValuesIn(status_cases), CaseName());

TEST(StatusLine, DrawnOverRowZeroWithoutMovingTheCursor) {
  for (const bool int49 : {false, true}) {
    const console::BuildValues& build =
        int49 ? console::int49::build_values() : console::pc::build_values();
    ScreenEditor s(build);
    s.editor.buffer().current_line = 3;
    s.editor.buffer().cursor_row = 3;
    s.editor.buffer().cursor_column = 4;
    s.editor.window.number_width = 5;
    // Any cell that draw_status left out would still show an x.
    screen::put_at(s.editor, 0, 0, 0x11, std::string(80, 'x'));
    screen::draw_status(s.editor);
    EXPECT_EQ(s.row(0), screen::status_line(s.editor));
    EXPECT_EQ(s.attr(0, 0), build.status_attribute);
    EXPECT_EQ(s.attr(0, 79), build.status_attribute);
    EXPECT_EQ(s.console.position, (std::pair<int, int>{-1, -1}));
    screen::show_status(s.editor);
    // Column 9 is the number field's 5 plus cursor_column 4; the row is cursor_row as it stands.
    EXPECT_EQ(s.console.position, (std::pair<int, int>{3, 9}));
  }
}

}  // namespace
