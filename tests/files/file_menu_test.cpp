// F: the file-operation menu (sections read and written, erase, directory, buffers).
#include <gtest/gtest.h>

#include "tests/files/files_fixture.hpp"

namespace files_test {
namespace {

using Lines = std::vector<std::string>;

bool on_screen(HeadlessEditor& ed, const std::string& text) {
  return ed.screen_text().find(text) != std::string::npos;
}

// W: a section of lines B1..B4 written to OUT.TXT, appended when the file has text.
TEST(FileMenu, WriteAppendsTheSectionToTheFile) {
  struct Case {
    const char* name;
    const char* existing;  // null: no file
    const char* section;
    std::string expected;
    int block_end;
  };
  const Case cases[] = {
      {"to_a_new_file", nullptr, "2<Enter>3<Enter>", filled("B2\r\nB3\r\n"), 3},
      {"after_the_editors_filling", "X\r\n\x1A\x1A\x1A", "2<Enter>3<Enter>",
       filled("X\r\nB2\r\nB3\r\n"), 3},
      {"after_a_last_line_without_lf", "X", "2<Enter>3<Enter>", filled("X\r\nB2\r\nB3\r\n"), 3},
      {"over_an_empty_file", "", "2<Enter>3<Enter>", filled("B2\r\nB3\r\n"), 3},
      {"last_line_cut_to_the_buffer", nullptr, "3<Enter>9999<Enter>", filled("B3\r\nB4\r\n"), 4},
      {"first_line_asked_again", nullptr, "9<Enter>0<Enter>4<Enter><Enter>", filled("B4\r\n"),
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = editor_on("BUF.TXT", {{"buf.txt", "B1\nB2\nB3\nB4\n"}});
    if (c.existing != nullptr) ed->write_file("sub/out.txt", c.existing);
    std::filesystem::create_directories(ed->drive_root() / "sub");
    ed->keys(std::string("FW<Enter>\\SUB\\OUT.TXT<Enter>") + c.section);
    EXPECT_EQ(ed->read_file("sub/out.txt"), c.expected) << ed->screen_text();
    EXPECT_EQ(ed->editor().buffer().block_end, c.block_end);
    EXPECT_EQ(ed->editor().buffer().path, "\\");  // the menu leaves the buffer's directory
    EXPECT_EQ(lines_of(*ed), (Lines{"B1", "B2", "B3", "B4"}));
  }
}

// A full disk while W writes: a file that existed keeps exactly its old bytes, a new one is
// removed, and the editor goes on; also when the section is written with LF line ends alone.
TEST(FileMenu, WriteOnAFullDiskLeavesTheFileAsItWas) {
  for (const auto& [existed, choice] : {std::pair{true, core::LineEnds::dos},
                                        std::pair{false, core::LineEnds::dos},
                                        std::pair{true, core::LineEnds::lf}}) {
    SCOPED_TRACE(std::string(existed ? "existing file" : "new file") +
                 (choice == core::LineEnds::lf ? ", lf" : ""));
    auto ed = editor_on("BUF.TXT", {});
    ed->editor().startup.line_ends = choice;
    auto disk = Mount::small_disk(ed->drive_root() / "small", 64);
    if (!disk->mounted) GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string old_bytes = filled("X\r\n");
    if (existed) ed->write_file("small/out.txt", old_bytes);
    ed->write_file("small/filler", std::string(40 * 1024, 'f'));
    ed->start();
    set_lines(*ed, Lines(4, std::string(20000, 'b')));
    ed->keys("FW<Enter>\\SMALL\\OUT.TXT<Enter>1<Enter>4<Enter>");
    EXPECT_TRUE(on_screen(*ed, "OUT OF DISK SPACE")) << ed->row_text(0);
    ed->keys(" ");
    EXPECT_FALSE(ed->ended());
    EXPECT_EQ(ed->file_exists("small/out.txt"), existed);
    if (existed) {
      EXPECT_TRUE(ed->read_file("small/out.txt") == old_bytes);
    }
  }
}

// Appending behind an end mark with text after it would overwrite that text: W refuses.
TEST(FileMenu, WriteRefusesAFileWithTextAfterItsEndMark) {
  const std::string damaged = "X\r\n\x1A" "hidden\r\n";
  auto ed = editor_on("BUF.TXT", {{"buf.txt", "B1\nB2\n"}, {"out.txt", damaged}});
  ed->keys("FW<Enter>OUT.TXT<Enter>1<Enter>2<Enter>");
  EXPECT_TRUE(on_screen(*ed, "ERROR `EZ'")) << ed->screen_text();
  ed->keys(" ");
  EXPECT_FALSE(ed->editor().open_file.is_open);
  EXPECT_EQ(ed->read_file("out.txt"), damaged);
}

// R from a file on disk: F1..F4 into B1..B3.
TEST(FileMenu, ReadInsertsTheLinesTheFileHas) {
  struct Case {
    const char* name;
    const char* keys;  // section and insertion line
    Lines expected;
  };
  const Case cases[] = {
      {"section_inside", "2<Enter>3<Enter>2<Enter>", {"B1", "F2", "F3", "B2", "B3"}},
      {"section_past_the_end", "3<Enter>5<Enter>1<Enter>", {"F3", "F4", "B1", "B2", "B3"}},
      {"first_line_past_the_end", "5<Enter>6<Enter>1<Enter>", {"B1", "B2", "B3"}},
      {"insert_past_the_end_appends", "1<Enter>1<Enter>9999<Enter>", {"B1", "B2", "B3", "F1"}},
      // More lines asked for than the buffer has room for: only what the file has counts.
      {"section_larger_than_the_room", "1<Enter>9999<Enter>4<Enter>",
       {"B1", "B2", "B3", "F1", "F2", "F3", "F4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = editor_on("BUF.TXT", {{"buf.txt", "B1\nB2\nB3\n"}, {"sec.txt", "F1\nF2\nF3\nF4"}});
    ed->start();
    ed->editor().buffer().block_begin = ed->editor().buffer().block_end = 1;
    ed->keys(std::string("FR<Enter>SEC.TXT<Enter>") + c.keys);
    EXPECT_EQ(lines_of(*ed), c.expected) << ed->screen_text();
    EXPECT_EQ(ed->editor().buffer().block_begin, 0);
    EXPECT_EQ(ed->editor().buffer().block_end, 0);
    EXPECT_EQ(ed->editor().buffer().cannot_save, 0);
  }
}

// R naming a buffer's own file copies from memory, not from the disk.
TEST(FileMenu, ReadFromABuffersFileCopiesItsTextInMemory) {
  auto ed = editor_on("MAIN.C", {{"main.c", "M1\nM2\nM3\n"}, {"other.c", "O1\nO2\nO3\n"}});
  ed->keys("FB<Enter>OTHER.C<Enter>");
  set_lines(*ed, {"A1", "A2", "A3"});
  ed->keys("FB<Enter>");
  ed->keys("FR<Enter>OTHER.C<Enter>2<Enter>9<Enter>1<Enter>");
  EXPECT_EQ(lines_of(*ed), (Lines{"A2", "A3", "M1", "M2", "M3"})) << ed->screen_text();
  EXPECT_EQ(ed->editor().buffers[0].block_begin, 1);
  EXPECT_EQ(ed->editor().buffers[0].block_end, 2);
  EXPECT_EQ(ed->editor().buffers[1].block_begin, 2);  // the source keeps the section
  EXPECT_EQ(ed->editor().buffers[1].block_end, 9);

  // Its own file: the section as it stood before the insertion.
  set_lines(*ed, {"E1", "E2", "E3"});
  ed->keys("FR<Enter>MAIN.C<Enter>1<Enter>3<Enter>2<Enter>");
  EXPECT_EQ(lines_of(*ed), (Lines{"E1", "E1", "E2", "E3", "E2", "E3"}));
  EXPECT_EQ(ed->editor().buffer().block_begin, 2);
  EXPECT_EQ(ed->editor().buffer().block_end, 4);
}

TEST(FileMenu, EraseAsksFirst) {
  struct Case {
    const char* answer;
    bool deleted;
  };
  const Case cases[] = {{"Y<Enter>", true}, {"N<Enter>", false}, {"<Esc>", false},
                        {"X<Enter>N<Enter>", false}, {"X<Enter>Y<Enter>", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    auto ed = editor_on("BUF.TXT", {{"buf.txt", "B\n"}, {"sub/gone.txt", "G\n"}});
    ed->keys("FE<Enter>\\SUB\\GONE.TXT<Enter>");
    EXPECT_EQ(ed->row_text(0).substr(0, 20), "ARE YOU SURE? (Y, N)");
    ed->keys(c.answer);
    EXPECT_EQ(ed->file_exists("sub/gone.txt"), !c.deleted);
    EXPECT_EQ(ed->editor().buffer().path, "\\");
    EXPECT_EQ(ed->row_text(0).substr(0, 5), "LINE:");
  }
  auto ed = editor_on("BUF.TXT", {{"buf.txt", "B\n"}, {"empty.txt", ""}});
  ed->keys("FE<Enter>EMPTY.TXT<Enter>");
  EXPECT_TRUE(on_screen(*ed, "FILE NOT FOUND"));
  ed->keys(" ");
  EXPECT_TRUE(ed->file_exists("empty.txt"));
}

// The system refusing a delete or a write is a run-time error; the buffer stays as it was.
TEST(FileMenu, RefusedEraseAndWriteAreReportedAsErrors) {
  auto ed = editor_on("BUF.TXT", {{"buf.txt", "B1\nB2\n"}, {"ro/keep.txt", "K\n"}});
  auto mount = Mount::read_only(ed->drive_root() / "ro");
  if (!mount->mounted) GTEST_SKIP() << "cannot bind-mount a read-only directory here";
  const char* attempts[] = {"FE<Enter>\\RO\\KEEP.TXT<Enter>Y<Enter>",
                            "FW<Enter>\\RO\\NEW.TXT<Enter>1<Enter>2<Enter>"};
  for (const char* keys : attempts) {
    SCOPED_TRACE(keys);
    ed->keys(keys);
    EXPECT_TRUE(on_screen(*ed, "ERROR `AD'")) << ed->screen_text();
    ed->keys(" ");
    EXPECT_FALSE(ed->editor().open_file.is_open);
    EXPECT_EQ(ed->editor().buffer().path, "\\");
  }
  EXPECT_EQ(ed->read_file("ro/keep.txt"), "K\n");
  EXPECT_FALSE(ed->file_exists("ro/new.txt"));
  EXPECT_EQ(lines_of(*ed), (Lines{"B1", "B2"}));
}

TEST(FileMenu, DirectoryListsThePatternsNamesAndRemembersIt) {
  auto ed = editor_on("\\SRC\\BUF.TXT",
                      {{"src/buf.txt", "B\n"}, {"src/a.txt", "A"}, {"src/c.dat", "C"}});
  ed->keys("FD<Enter>");
  EXPECT_EQ(ed->row_text(0).substr(0, 28), "DIRECTORY PATTERN: \\SRC\\*.* ");
  ed->keys("\\SRC\\*.TXT<Enter>");
  EXPECT_TRUE(on_screen(*ed, "A.TXT"));
  EXPECT_TRUE(on_screen(*ed, "BUF.TXT"));
  EXPECT_FALSE(on_screen(*ed, "C.DAT"));
  EXPECT_EQ(ed->editor().buffer().mode, core::Mode::dir);
  ed->keys(" ");
  EXPECT_EQ(ed->editor().buffer().mode, core::Mode::command);
  EXPECT_EQ(ed->row_text(1).substr(0, 1), "B");
  ed->keys("FD<Enter>");
  EXPECT_EQ(ed->row_text(0).substr(0, 30), "DIRECTORY PATTERN: \\SRC\\*.TXT ");
}

TEST(FileMenu, SwitchesAndClosesTheAlternateBuffer) {
  auto ed = editor_on("MAIN.C", {{"main.c", "M\n"}, {"alt.c", "A1\nA2\n"}});
  ed->keys("FK<Enter>");  // no alternate buffer: nothing happens
  EXPECT_EQ(ed->row_text(0).substr(0, 5), "LINE:");
  ed->keys("FB<Enter>ALT.C<Enter>");
  ASSERT_EQ(ed->editor().current_buffer, 1);
  EXPECT_EQ(lines_of(*ed), (Lines{"A1", "A2"}));
  ed->editor().buffer().block_begin = ed->editor().buffer().block_end = 2;
  ed->keys("FB<Enter>");
  EXPECT_EQ(lines_of(*ed), Lines{"M"});

  ed->keys("FK<Enter>");  // switches to the alternate buffer and asks
  EXPECT_EQ(ed->editor().current_buffer, 1);
  EXPECT_EQ(ed->row_text(0).substr(0, 22), "SAVE IT FIRST? (Y, N):");
  ed->keys("<Esc>");
  EXPECT_EQ(ed->editor().current_buffer, 1);
  EXPECT_FALSE(ed->editor().buffers[1].file_name.empty());

  ed->keys("FK<Enter>N<Enter>");
  EXPECT_EQ(ed->editor().current_buffer, 0);
  EXPECT_TRUE(ed->editor().buffers[1].file_name.empty());
  EXPECT_EQ(ed->read_file("alt.c"), "A1\nA2\n");

  ed->keys("FB<Enter>NEW.C<Enter>");  // a new alternate file: nothing of the old one
  ASSERT_EQ(ed->editor().current_buffer, 1);
  EXPECT_EQ(ed->editor().buffer().line_count, 0);
  EXPECT_EQ(ed->editor().buffer().block_begin, 0);
  EXPECT_EQ(ed->editor().buffer().is_new_file, 1);
  EXPECT_EQ(ed->editor().buffer().free_slot_count, 0);
}

// An alternate file that loads only in part still opens properly, marked as unsavable.
TEST(FileMenu, AnAlternateFileLoadedInPartOpensMarkedCannotSave) {
  const std::string long_line(33000, 'x');
  auto ed = editor_on("MAIN.C", {{"main.c", "M\n"}, {"long.txt", long_line + "\nend\n"}});
  ed->keys("FB<Enter>LONG.TXT<Enter>");
  EXPECT_TRUE(on_screen(*ed, "ERROR `LL'")) << ed->screen_text();
  ed->keys(" ");
  const core::EditBuffer& b = ed->editor().buffer();
  ASSERT_EQ(ed->editor().current_buffer, 1);
  EXPECT_EQ(b.line_count, 3);
  EXPECT_EQ(b.cannot_save, 1);
  EXPECT_EQ(b.current_line, 1);
  EXPECT_EQ(b.cursor_row, 1);
  EXPECT_EQ(b.backup_name, "LONG.BAK");
  ed->keys("QS<Enter>Y<Enter>");  // only the primary buffer is offered
  EXPECT_TRUE(ed->ended());
  EXPECT_TRUE(ed->read_file("long.txt") == long_line + "\nend\n");
}

}  // namespace
}  // namespace files_test
