// Opening the alternate buffer and switching between the two, on a whole editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/edit_buffers.hpp"
#include "tests/support/buffer_text.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

using testing_support::HeadlessEditor;

// Puts two files on the drive before any key is sent: T.TXT, which the editor is started on as the
// primary buffer, and U.TXT for the alternate one. The helpers read whichever buffer is current.
class BufferSwitchTest : public ::testing::Test {
 protected:
  BufferSwitchTest() : ed(testing_support::editing("T.TXT")) {
    ed.write_file("T.TXT", "p1\r\np2\r\np3\r\n");
    ed.write_file("U.TXT", "u1\r\nu2\r\n");
  }
  std::vector<std::string> lines() { return testing_support::buffer_lines(ed.editor()); }
  core::Editor& editor() { return ed.editor(); }

  HeadlessEditor ed;
};

TEST_F(BufferSwitchTest, EachBufferKeepsItsLinesCursorAndMarks) {
  ed.keys("J3<Enter>");
  editor().buffer().block_begin = 2;  // set while the editor waits for a key
  editor().buffer().block_end = 3;
  // The alternate buffer has no file yet, so B asks for a name. Later in this test the same keys
  // without a name just switch.
  ed.keys("FB<Enter>U.TXT<Enter>");
  ASSERT_EQ(editor().current_buffer, 1);
  const core::EditBuffer& alternate = editor().buffer();
  EXPECT_EQ(lines(), (std::vector<std::string>{"u1", "u2"}));
  EXPECT_EQ(alternate.current_line, 1);
  EXPECT_EQ(alternate.backup_name, "U.BAK");
  EXPECT_FALSE(alternate.changed);
  EXPECT_LE(alternate.max_lines, editor().buffers[0].max_lines);
  EXPECT_NE(ed.row_text(1).find("u1"), std::string::npos);

  ed.keys("K");  // the alternate buffer loses its first line
  ed.keys("FB<Enter>");
  ASSERT_EQ(editor().current_buffer, 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"p1", "p2", "p3"}));
  EXPECT_EQ(editor().buffer().current_line, 3);
  EXPECT_EQ(editor().buffer().block_begin, 2);
  EXPECT_EQ(editor().buffer().block_end, 3);

  ed.keys("FB<Enter>");
  EXPECT_EQ(editor().current_buffer, 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"u2"}));
  // The marks set in the primary buffer have not reached this one.
  EXPECT_EQ(editor().buffer().block_begin, 0);
}

TEST_F(BufferSwitchTest, CancellingTheNameLeavesThePrimaryBufferCurrent) {
  ed.keys("FB<Enter>T.TXT<Enter>");  // the primary buffer's own file: asked again
  EXPECT_NE(ed.row_text(0).find("FILE NAME:"), std::string::npos);
  ed.keys("<Esc>");
  EXPECT_EQ(editor().current_buffer, 0);
  // With the name still empty the alternate buffer counts as unopened, so the next B asks for a
  // name again.
  EXPECT_EQ(editor().buffers[1].file_name, "");
  EXPECT_EQ(lines(), (std::vector<std::string>{"p1", "p2", "p3"}));
  ed.keys("FB<Enter>NEW.TXT<Enter>");  // a file that does not exist opens empty
  EXPECT_EQ(editor().current_buffer, 1);
  EXPECT_EQ(editor().buffer().is_new_file, 1);
  EXPECT_EQ(editor().buffer().line_count, 0);
  // U.TXT, which exists on disk, got a backup name when it was opened; a new file has none.
  EXPECT_EQ(editor().buffer().backup_name, "");
}

}  // namespace
