/*
 * Checks what the status row shows for messages and prompts, and how the file name question
 * repeats itself. Messages and prompts are drawn on row 0 and read back from the console's cells.
 * The file name tests queue all keys first, then count screen clears, one for each attempt, to see
 * how many answers were taken before the question ended.
 */
#include "screen/messages.hpp"

#include <gtest/gtest.h>

#include "console/pc/pc_build_values.hpp"
#include "screen/prompt_input.hpp"
#include "screen/screen.hpp"
#include "tests/screen/screen_fixture.hpp"

namespace {

using namespace screen_testing;

// Writes `number` over a row of '#', with the error code "AB" and the file name "F.TXT".
struct MessageRow {
  // The error code, file name and cursor must be set before show_message, which uses them. The '#'
  // row is drawn first so that any cell the message fails to cover stays visible.
  explicit MessageRow(int number) : s(console::pc::build_values()) {
    s.editor.outcome.error_code = "AB";
    s.editor.buffer().file_name = "F.TXT";
    s.editor.buffer().cursor_row = 7;
    s.editor.buffer().cursor_column = 3;
    s.editor.window.number_width = 5;
    screen::put_at(s.editor, 0, 0, 0x07, std::string(80, '#'));
    screen::show_message(s.editor, number);
  }
  ScreenEditor s;
};

// Every message replaces the whole status row in the status attribute, and the cursor goes
// back to the text.
TEST(Messages, ReplaceTheWholeRowAndLeaveTheCursorAtTheText) {
  for (int number = 1; number <= 17; ++number) {
    MessageRow m(number);
    const std::string row = m.s.row(0);
    EXPECT_EQ(row.find('#'), std::string::npos) << "message " << number;
    EXPECT_NE(row.find_first_not_of(' '), std::string::npos) << "message " << number;
    for (int column : {0, 40, 79}) EXPECT_EQ(m.s.attr(0, column), 0x24) << "message " << number;
    // Text column 3 lies behind a line number 5 wide, so the screen column is 8.
    EXPECT_EQ(m.s.console.position, (std::pair<int, int>{7, 8})) << "message " << number;
  }
}

// The messages built from parts: the error code, the two halves of 15 (one text of 56
// characters), the name being read.
TEST(Messages, PartsJoinIntoOneTextAtTheMessagesColumn) {
  constexpr struct {
    int number, column;
    const char* text;
  } cases[] = {
      {8, 21, "ERROR `AB'  ----- CONTACT Halvane Software"},
      {15, 12, "MAXIMUM LINES EXCEEDED   ---   THIS FILE CANNOT BE SAVED"},
      {17, 30, "READING:  F.TXT"},
  };
  for (const auto& c : cases) {
    const std::string row = MessageRow(c.number).s.row(0);
    EXPECT_EQ(row.find_first_not_of(' '), static_cast<std::size_t>(c.column)) << "message " << c.number;
    // Cuts the blanks at both ends: message 17 runs from column 30 to 44, which gives 45 - 30 = 15
    // characters.
    EXPECT_EQ(row.substr(static_cast<std::size_t>(c.column), row.find_last_not_of(' ') + 1 - c.column),
              c.text);
  }
  const std::string fifteen = MessageRow(15).s.row(0);
  // 56 characters from column 12 leave 12 blanks on either side of an 80-column row.
  EXPECT_EQ(fifteen.find_last_not_of(' ') + 1 - fifteen.find_first_not_of(' '), 56u);
}

TEST(Prompts, FieldsStartOneBlankAfterTheirLabels) {
  for (int n = 1; n <= 19; ++n) {
    const std::string text = screen::prompt_text(n);
    for (int i = 0; i < 3; ++i) {
      const screen::PromptField field = screen::prompt_field(n, i);
      // Type 0 marks an index at which the prompt has no field.
      if (field.type == 0) continue;
      // The label of field i ends at the i-th ":" (or, without one, at the text's end).
      std::size_t end = std::string::npos;
      // npos + 1 wraps to 0, so the first search starts at the beginning of the text.
      for (int k = 0; k <= i; ++k) end = text.find(':', end + 1);
      if (end == std::string::npos) end = text.size() - 1;
      // The label's last character, one blank, then the field: a colon at index 4 puts the field
      // at column 6.
      EXPECT_EQ(field.column, static_cast<int>(end) + 2) << "prompt " << n << " field " << i;
      EXPECT_LE(field.column + field.max_length, 80);
    }
  }
  EXPECT_EQ(screen::prompt_text(4).size(), 63u);
  EXPECT_EQ(screen::prompt_text(4).find("END OF SOURCE:"), 27u);
  EXPECT_EQ(screen::prompt_text(4).find("DESTINATION:"), 51u);
  EXPECT_EQ(screen::prompt_text(6).find("END OF SECTION:"), 27u);
  EXPECT_EQ(screen::prompt_field(2).type, 0);
}

TEST(Prompts, ReplaceWhateverRowZeroHeld) {
  ScreenEditor s(console::pc::build_values());
  screen::show_prompt(s.editor, 12);
  s.console.type("a long search string\r");
  screen::read_field(s.editor, 3, 15, 40, "");
  // A position no real cursor has, so the last check proves that show_prompt does not move the
  // cursor.
  s.console.position = {-1, -1};
  screen::show_prompt(s.editor, 3);
  EXPECT_EQ(s.row(0), "LINE:" + std::string(75, ' '));
  EXPECT_EQ(s.attr(0, 60), 0x24);
  EXPECT_EQ(s.console.position, (std::pair<int, int>{-1, -1}));
}

TEST(AskFileName, TheAlternateBufferCanBeLeftWithEscape) {
  ScreenEditor s(console::pc::build_values());
  s.editor.current_buffer = 1;
  s.editor.buffer().file_name = "OLD.TXT";
  // For the alternate buffer ESC ends the question at once and leaves the name empty, dropping
  // both the old name and the typed one.
  s.console.type("new\x1b");
  screen::ask_file_name(s.editor);
  EXPECT_EQ(s.editor.buffer().file_name, "");
  EXPECT_EQ(s.console.clears, 1);
  EXPECT_EQ(s.row(0).substr(0, 14), "FILE NAME: NEW");
}

TEST(AskFileName, TheAlternateBufferCannotOpenThePrimarysFile) {
  ScreenEditor s(console::pc::build_values());
  core::EditBuffer& primary = s.editor.buffers[0];
  primary.file_name = "A.TXT";
  primary.logged_disk = 2;
  primary.path = "\\";
  s.editor.current_buffer = 1;
  // The first two answers name the same file, once by the current drive and path and once with the
  // drive spelled out (2 is C:). Both are refused and the third is taken, hence three clears.
  s.console.type("a.txt\rc:\\a.txt\rb.txt\r");
  screen::ask_file_name(s.editor);
  EXPECT_EQ(s.editor.buffer().file_name, "B.TXT");
  EXPECT_EQ(s.editor.buffer().logged_disk, 2);
  EXPECT_EQ(s.editor.buffer().path, "\\");
  EXPECT_EQ(s.console.clears, 3);
}

TEST(AskFileName, ThePrimaryBufferAsksUntilANameIsUsable) {
  ScreenEditor s(console::pc::build_values());
  // Only \SRC exists on drive 2, so \none\x.c is refused for its directory. Unlike the alternate
  // buffer, the primary one asks again after ESC.
  s.console.add_directory(2, "\\SRC");
  // ESC, a bare directory, a directory that does not exist, then a name in \SRC.
  s.console.type("x\x1b\\src\\\r\\none\\x.c\r\\src\\main.c\r");
  screen::ask_file_name(s.editor);
  EXPECT_EQ(s.editor.buffer().file_name, "MAIN.C");
  EXPECT_EQ(s.editor.buffer().path, "\\SRC");
  EXPECT_EQ(s.console.clears, 4);
  EXPECT_EQ(s.console.keys_left(), 0u);
}

}  // namespace
