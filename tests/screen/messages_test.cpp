#include "screen/messages.hpp"

#include <gtest/gtest.h>

#include "console/pc/pc_build_values.hpp"
#include "screen/prompt_input.hpp"
#include "screen/screen.hpp"
#include "tests/screen/screen_fixture.hpp"

namespace {

using namespace screen_testing;

struct MessageCase {
  int number;
  int column;
  const char* text;
};

// number, column, text as shown (8 with the error code "AB", 17 with the name "F.TXT")
constexpr MessageCase message_cases[] = {
    {1, 33, "FILE NOT FOUND"},
    {2, 31, "PRINTER NOT READY"},
    {3, 30, "SEARCHING LINE:"},
    {4, 35, "PRINTING"},
    {5, 35, "MATCHING"},
    {7, 31, "NOT ENOUGH MEMORY"},
    {8, 21, "ERROR `AB'  ----- CONTACT Halvane Software"},
    {9, 34, "READING FILE"},
    {10, 32, "WRITING TO FILE"},
    {11, 32, "EXPANDING TABS"},
    {12, 30, "SAVING PRIMARY BUFFER"},
    {13, 29, "SAVING ALTERNATE BUFFER"},
    {14, 33, "SAVING FILE"},
    {15, 12, "MAXIMUM LINES EXCEEDED   ---   THIS FILE CANNOT BE SAVED"},
    {16, 31, "OUT OF DISK SPACE"},
    {17, 30, "READING:  F.TXT"},
};

TEST(Messages, ShowTheirTextAtTheirColumnOnAClearedRow) {
  for (const MessageCase& c : message_cases) {
    ScreenEditor s(console::pc::build_values());
    s.editor.error_code = "AB";
    s.editor.buffer().file_name = "F.TXT";
    s.editor.buffer().cursor_row = 7;
    s.editor.buffer().cursor_column = 3;
    s.editor.number_width = 5;
    screen::put_at(s.editor, 0, 0, 0x07, std::string(80, '#'));
    screen::show_message(s.editor, c.number);
    std::string expected(80, ' ');
    expected.replace(static_cast<std::size_t>(c.column), std::string(c.text).size(), c.text);
    EXPECT_EQ(s.row(0), expected) << "message " << c.number;
    EXPECT_EQ(s.attr(0, 0), 0x24);
    EXPECT_EQ(s.attr(0, 79), 0x24);
    EXPECT_EQ(s.console.position, (std::pair<int, int>{7, 8})) << "message " << c.number;
  }
  EXPECT_EQ(std::string(message_cases[13].text).size(), 56u);
}

TEST(Prompts, FieldsStartOneBlankAfterTheirLabels) {
  for (int n = 1; n <= 19; ++n) {
    const std::string text = screen::prompt_text(n);
    for (int i = 0; i < 3; ++i) {
      const screen::PromptField field = screen::prompt_field(n, i);
      if (field.type == 0) continue;
      // The label of field i ends at the i-th ":" (or, without one, at the text's end).
      std::size_t end = std::string::npos;
      for (int k = 0; k <= i; ++k) end = text.find(':', end + 1);
      if (end == std::string::npos) end = text.size() - 1;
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
  s.console.type("a.txt\rc:\\a.txt\rb.txt\r");
  screen::ask_file_name(s.editor);
  EXPECT_EQ(s.editor.buffer().file_name, "B.TXT");
  EXPECT_EQ(s.editor.buffer().logged_disk, 2);
  EXPECT_EQ(s.editor.buffer().path, "\\");
  EXPECT_EQ(s.console.clears, 3);
}

TEST(AskFileName, ThePrimaryBufferAsksUntilANameIsUsable) {
  ScreenEditor s(console::pc::build_values());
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
