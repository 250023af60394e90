// P: a section of the buffer sent to the printer.
#include <gtest/gtest.h>

#include "tests/files/files_fixture.hpp"

namespace files_test {
namespace {

TEST(Print, SendsTheSectionsLinesAndAFormFeed) {
  struct Case {
    const char* keys;
    std::string printed;
    int block_begin;
    int block_end;
  };
  // The two answers are treated differently past the end of this four-line buffer: a first line of
  // 9 is asked again, while a last line of 9999 is cut to 4, which block_end then holds.
  const Case cases[] = {
      {"P1<Enter>3<Enter>", "L1\r\n\r\n\tL3\r\n\f\r\n", 1, 3},  // an empty line is CR LF alone
      {"P3<Enter>9999<Enter>", "\tL3\r\nL4\r\n\f\r\n", 3, 4},
      {"P<Enter>9<Enter>2<Enter>2<Enter>", "\r\n\f\r\n", 2, 2},  // 0 and 9 asked again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto ed = editor_on("BUF.TXT", {{"buf.txt", "L1\n\n\tL3\nL4\n"}});
    ed->keys(c.keys);
    // The tab before L3 must arrive as a tab, not as spaces, and the form feed has its own CR LF
    // after it.
    EXPECT_EQ(ed->printed(), c.printed) << ed->screen_text();
    EXPECT_EQ(ed->printer().jobs, 1);
    EXPECT_EQ(ed->editor().buffer().block_begin, c.block_begin);
    EXPECT_EQ(ed->editor().buffer().block_end, c.block_end);
    EXPECT_EQ(ed->row_text(0).substr(0, 5), "LINE:");
  }
}

TEST(Print, APrinterThatIsNotReadyGetsNothing) {
  EditorOptions options;
  options.printer_ready = false;
  auto ed = editor_on("BUF.TXT", {{"buf.txt", "L1\nL2\n"}}, options);
  ed->keys("P1<Enter>2<Enter>");
  EXPECT_NE(ed->row_text(0).find("PRINTER NOT READY"), std::string::npos);
  // The message holds row 0 until a key dismisses it; the LINE: check below depends on this.
  ed->keys(" ");
  EXPECT_EQ(ed->printed(), "");
  EXPECT_EQ(ed->printer().jobs, 0);
  // Both answers are stored as marks even though nothing was printed.
  EXPECT_EQ(ed->editor().buffer().block_end, 2);
  EXPECT_EQ(ed->row_text(0).substr(0, 5), "LINE:");
}

TEST(Print, ACancelKeepsTheMarksAnsweredSoFar) {
  auto ed = editor_on("BUF.TXT", {{"buf.txt", "L1\nL2\n"}});
  // Esc comes at the second question, when the first answer, 2, is already in block_begin.
  ed->keys("P2<Enter><Esc>");
  EXPECT_EQ(ed->editor().buffer().block_begin, 2);
  EXPECT_EQ(ed->editor().buffer().mode, core::Mode::command);
  EXPECT_EQ(ed->printed(), "");
}

}  // namespace
}  // namespace files_test
