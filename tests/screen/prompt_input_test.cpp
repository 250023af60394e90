/*
 * Tests screen::read_field, the one-line input on row 0, by queueing key scripts and checking the
 * answer, the cancel flag, the redrawn row and the cursor shape. push_script turns a compact
 * string into key words, and the parameterized test runs one table entry per case through a fresh
 * editor. Scripts end in RETURN or ESC, except where a test wants to look at the field while it is
 * still open.
 */
#include "screen/prompt_input.hpp"

#include <gtest/gtest.h>

#include "console/pc/pc_build_values.hpp"
#include "screen/screen.hpp"
#include "tests/screen/screen_fixture.hpp"

namespace {

using namespace screen_testing;

// Key script: characters are typed as they stand, except
//   > Right   < Left   ^ Ins   ~ Del   # backspace   | RETURN   $ ESC   @ Up   & TAB
void push_script(CursorConsole& console, const std::string& script) {
  // The marker characters can't be typed as text through a script. A blank, '-' and '*' are no
  // markers and reach the field as they are.
  for (const char c : script) {
    switch (c) {
      case '>': console.push_key(right_key); break;
      case '<': console.push_key(left_key); break;
      case '^': console.push_key(insert_key); break;
      case '~': console.push_key(delete_key); break;
      case '#': console.push_key(backspace_key); break;
      case '|': console.push_key(return_key); break;
      case '$': console.push_key(escape_key); break;
      case '@': console.push_key(up_key); break;
      case '&': console.push_key(tab_key); break;
      // The cast to an unsigned byte keeps codes above 127 from turning negative.
      default: console.push_key(static_cast<std::uint8_t>(c)); break;
    }
  }
}

struct FieldCase {
  const char* name;
  // As the cases show, 1 takes digits only, 2 takes a file name and turns it to capitals, and 3
  // takes text as typed.
  int type;
  int max_length;
  const char* initial;
  const char* keys;
  const char* answer;
  int cancelled;
};

// GoogleTest shows a case by its name, not as a dump of its bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// name, field type, maximum length, initial text, keys, answer, prompt_cancelled
constexpr FieldCase field_cases[] = {
    {"return at once keeps the initial text", 1, 4, "120", "|", "120", 0},
    {"the first digit replaces the initial text", 1, 4, "120", "7|", "7", 0},
    {"after Right the initial text is edited", 1, 4, "120", ">7|", "170", 0},
    {"backspace removes the character before the cursor", 3, 10, "ABC", ">>#|", "AC", 0},
    {"backspace on an empty field restores the initial text", 3, 10, "AB", "X##|", "AB", 0},
    {"typing after a restore replaces the initial text again", 3, 10, "AB", "X##Y|", "Y", 0},
    {"overtype of a one-character field drops the second key", 3, 1, "", "YN|", "Y", 0},
    {"insert into a one-character field drops the second key", 3, 1, "", "^YN|", "Y", 0},
    {"insert in a full field drops the key", 3, 3, "ABC", "^X|", "ABC", 0},
    {"overtype stops at the maximum length", 3, 3, "", "ABCD|", "ABC", 0},
    {"file names: one dot, one colon, no - * or blank", 2, 40, "", "a.b.c:d:e-* f|",
     "A.BC:DEF", 0},
    {"file names keep \\ and _", 2, 40, "", "\\dir_1\\x|", "\\DIR_1\\X", 0},
    {"a number field takes digits only", 1, 4, "", "1a-2 3|", "123", 0},
    {"a dot alone is no file name", 2, 40, "", ".|", "", 0},
    {"a dot alone is a text", 3, 40, "", ".|", ".", 0},
    {"a text field keeps the case", 3, 40, "", "aB|", "aB", 0},
    {"a blank cannot start a field", 3, 10, "", " A|", "A", 0},
    {"a blank can be made the first character", 3, 10, "", "A <<~|", " ", 0},
    {"Left at the start and Right past the end do nothing", 3, 10, "AB", "<>>>C|", "ABC", 0},
    {"Ins twice keeps insert mode", 3, 10, "AB", "^^X|", "XAB", 0},
    {"Right returns to overtype", 3, 10, "ABC", "^>X|", "AXC", 0},
    {"Del removes the character under the cursor", 3, 10, "ABC", ">~|", "AC", 0},
    {"Del past the end does nothing", 3, 10, "AB", ">>~|", "AB", 0},
    {"other command keys are ignored but count as editing", 3, 10, "AB", "@&X|", "XB", 0},
    {"ESC cancels whatever was typed", 3, 10, "AB", "XY$", "XY", 1},
    {"ESC at once cancels", 1, 4, "12", "$", "12", 1},
};

class ReadField : public testing::TestWithParam<FieldCase> {};

TEST_P(ReadField, AnswersAsTheKeysEditIt) {
  const FieldCase& c = GetParam();
  ScreenEditor s(console::pc::build_values());
  s.editor.outcome.prompt_cancelled = 1;  // the field clears it when it starts
  // For instance ">>#|" on "ABC" moves the cursor to C, removes the B before it and answers "AC".
  // With "X##|" on "AB", X replaces the text, the first backspace empties the field and the second
  // brings "AB" back.
  push_script(s.console, c.keys);
  const std::string answer = screen::read_field(s.editor, c.type, 20, c.max_length, c.initial);
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(s.editor.outcome.prompt_cancelled, c.cancelled);
  // Keys the field drops must still be read, so none may be left over.
  EXPECT_EQ(s.console.keys_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadField, testing::ValuesIn(field_cases), CaseName());

TEST(ReadField, RedrawsTheFieldOnRowZeroWithTheCursorInIt) {
  ScreenEditor s(console::pc::build_values());
  screen::put_at(s.editor, 0, 0, 0x24, "FILE NAME: OLDNAME.TXT");
  push_script(s.console, "ab|");
  // The field covers columns 11 to 22. "AB" is padded with blanks to that width, which wipes out
  // the longer old name, and the cursor ends at 11 + 2 = 13.
  screen::read_field(s.editor, 2, 11, 12, "OLDNAME.TXT");
  EXPECT_EQ(s.row(0).substr(0, 24), "FILE NAME: AB           ");
  EXPECT_EQ(s.attr(0, 22), 0x24);
  EXPECT_EQ(s.console.position, (std::pair<int, int>{0, 13}));
}

TEST(ReadField, ShowsOvertypeAndInsertCursorsThenTheModesCursor) {
  // Each case runs twice, since the shape inside the field is gone once RETURN restores the mode's
  // own. "^" ends in the insert cursor, and "^>" is back at the overtype one.
  struct ShapeCase {
    core::Mode mode;
    const char* keys;
    std::pair<std::uint8_t, std::uint8_t> during;  // after the keys, before RETURN
    std::pair<std::uint8_t, std::uint8_t> after;
  };
  const ShapeCase cases[] = {
      {core::Mode::command, "", {0, 11}, {0x60, 11}},
      {core::Mode::insert, "^", {5, 11}, {5, 11}},
      {core::Mode::change, "^>", {0, 11}, {0, 11}},
      {core::Mode::help, "^", {5, 11}, {5, 11}},  // no mode shape: the field's stays
  };
  for (const ShapeCase& c : cases) {
    ScreenEditor s(console::pc::build_values());
    s.editor.buffer().mode = c.mode;
    push_script(s.console, std::string(c.keys));
    // Without RETURN the script runs dry inside read_field, and the fake console's exception is
    // the way out. The console keeps its last cursor shape, which is what the next check reads.
    try {
      screen::read_field(s.editor, 3, 10, 5, "AB");
    } catch (const testing_support::FakeConsole::NoMoreKeys&) {
    }
    EXPECT_EQ(s.console.cursor, c.during) << c.keys;
    ScreenEditor t(console::pc::build_values());
    t.editor.buffer().mode = c.mode;
    push_script(t.console, std::string(c.keys) + "|");
    screen::read_field(t.editor, 3, 10, 5, "AB");
    EXPECT_EQ(t.console.cursor, c.after) << c.keys;
  }
}

TEST(FieldNumber, ReadsTheLeadingDigits) {
  EXPECT_EQ(screen::field_number(""), 0);
  EXPECT_EQ(screen::field_number("0"), 0);
  EXPECT_EQ(screen::field_number("120"), 120);
  EXPECT_EQ(screen::field_number("9999"), 9999);
  // A number too large is held at 32767, the largest signed 16-bit value, instead of wrapping
  // round; an empty field counts as 0.
  EXPECT_EQ(screen::field_number("99999999"), 32767);
}

}  // namespace
