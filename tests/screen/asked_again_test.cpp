// A refused answer is asked for again with the text each question offers: its own initial
// value again (the current line, a block mark, "N"), or the refused answer where the answer
// is stored first and the question offers what is stored.
#include <gtest/gtest.h>

#include <string>

#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::numbered_lines;

struct AskedAgainCase {
  const char* name;
  const char* keys;      // up to and including the refused answer's RETURN
  int column;            // of the field on row 0
  const char* offered;   // the field's text, followed by a blank
};

// On a text of 10 lines, the cursor on line 7, the marks on lines 4..5, OTHER.TXT on disk.
const AskedAgainCase asked_again_cases[] = {
    {"M destination: the current line", "m2<Enter>3<Enter>0<Enter>", 64, "7 "},
    {"M begin: the refused number, now the mark", "m0<Enter>", 18, "0 "},
    {"M end: the refused number, now the mark", "m<Enter>2<Enter>", 42, "2 "},
    {"R begin: the refused number, now the mark", "r11<Enter>", 19, "11 "},
    {"R end: the refused number, now the mark", "r<Enter>3<Enter>", 43, "3 "},
    {"S extent: the refused letter, now the extent", "sA<Enter>B<Enter>X<Enter>", 29, "X "},
    {"S section begin: the block's begin", "sA<Enter>B<Enter>L<Enter>0<Enter>", 19, "4 "},
    {"S section end: the block's end", "sA<Enter>B<Enter>L<Enter><Enter>2<Enter>", 43, "5 "},
    {"S non-stop: N", "sA<Enter>B<Enter>A<Enter>X<Enter>", 30, "N "},
    {"P begin: the refused number, now the mark", "p0<Enter>", 19, "0 "},
    {"P end: the refused number, now the mark", "p<Enter>3<Enter>", 43, "3 "},
    {"T option: empty", "tZ<Enter>", 31, " "},
    {"F choice: the last valid choice", "fd<Enter><Esc>fZ<Enter>", 36, "D "},
    {"F file name: the refused name", "fr<Enter>SRC\\A.TXT<Enter>", 11, "SRC\\A.TXT "},
    {"F R first line: 1 for a mark of 0", "fr<Enter>OTHER.TXT<Enter>0<Enter>", 19, "1 "},
    {"F R last line: the refused number, now the mark", "fr<Enter>OTHER.TXT<Enter>2<Enter>1<Enter>",
     43, "1 "},
    {"F R last line: the first line for a mark of 0",
     "fr<Enter>OTHER.TXT<Enter>2<Enter>0<Enter>", 43, "2 "},
    {"F R insert at: the current line",
     "fr<Enter>OTHER.TXT<Enter>1<Enter>2<Enter>0<Enter>", 16, "7 "},
    {"F W first line: the refused number, now the mark", "fw<Enter>NEW.TXT<Enter>11<Enter>", 19,
     "11 "},
    {"F W last line: the first line for a mark of 0", "fw<Enter>NEW.TXT<Enter>2<Enter>0<Enter>",
     43, "2 "},
    {"F E: N", "fe<Enter>OTHER.TXT<Enter>X<Enter>", 21, "N "},
    {"F K: N", "fb<Enter>ALT.TXT<Enter>fk<Enter>X<Enter>", 23, "N "},
    {"alternate file name: empty", "fb<Enter>SRC\\A.TXT<Enter>", 11, " "},
};

TEST(AskedAgain, EachQuestionOffersItsInitialText) {
  for (const AskedAgainCase& c : asked_again_cases) {
    EditorOn editor(numbered_lines(10));
    editor->write_file("other.txt", "other\r\n");
    editor.place({7, 7, 0, 0});
    editor.state().buffer().block_begin = 4;
    editor.state().buffer().block_end = 5;
    editor->keys(c.keys);
    const std::string offered = c.offered;
    EXPECT_EQ(editor->row_text(0).substr(c.column, offered.size()), offered)
        << c.name << "\n" << editor->screen_text();
  }
}

}  // namespace
