// Reading a buffer's file at start-up and writing it back with its backup (Q S).
#include <gtest/gtest.h>

#include "files/text_file.hpp"
#include "tests/files/files_fixture.hpp"

namespace files_test {
namespace {

struct RoundTrip {
  const char* name;
  std::string in;
  std::vector<std::string> lines;
  std::string saved;  // before the filling
};

TEST(TextFile, ReadsLinesAndSavesThemInTheEditorsFormat) {
  const std::vector<RoundTrip> cases = {
      {"mixed_line_ends", "A\r\nB\nC\r\r\n", {"A", "B", "C\r"}, "A\r\nB\r\nC\r\r\n"},
      {"missing_last_lf", "A\nlast", {"A", "last"}, "A\r\nlast\r\n"},
      {"filled_file", filled("X\r\n"), {"X"}, "X\r\n"},
      {"nul_and_utf8", std::string("\0\t\xC3\xA9\n", 5), {std::string("\0\t\xC3\xA9", 4)},
       std::string("\0\t\xC3\xA9\r\n", 6)},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = editor_on("PROG.C", {{"prog.c", c.in}});
    ed->start();
    EXPECT_EQ(lines_of(*ed), c.lines);
    EXPECT_EQ(ed->editor().buffer().cannot_save, 0);
    EXPECT_FALSE(ed->editor().buffer().changed);
    ed->keys("QS<Enter>");
    EXPECT_TRUE(ed->ended()) << ed->screen_text();
    EXPECT_EQ(ed->read_file("prog.c"), filled(c.saved));
    EXPECT_EQ(ed->read_file("prog.bak"), c.in);
  }
}

// A file the editor cannot hold as it is loads as far as it can, reports why, and is never
// written back: Q S leaves it as it was.
TEST(TextFile, DamagedFilesAreReportedAndNeverSavedOver) {
  struct Damaged {
    const char* name;
    std::string in;
    std::string error_row;
    std::vector<std::string> lines;
  };
  const std::string long_line(40000, 'x');
  const std::vector<Damaged> cases = {
      {"line_too_long", long_line + "\nend\n", "ERROR `LL'",
       {long_line.substr(0, 32767), long_line.substr(32767), "end"}},
      {"text_after_end_mark", "A\n\x1A" "B\n", "ERROR `EZ'", {"A"}},
  };
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = editor_on("PROG.C", {{"prog.c", c.in}});
    ed->start();
    EXPECT_NE(ed->row_text(0).find(c.error_row), std::string::npos) << ed->screen_text();
    ed->keys(" ");  // acknowledges the error
    EXPECT_EQ(lines_of(*ed), c.lines);
    EXPECT_EQ(ed->editor().buffer().cannot_save, 1);
    ed->keys("QS<Enter>");
    EXPECT_TRUE(ed->ended());
    EXPECT_EQ(ed->read_file("prog.c"), c.in);
    EXPECT_FALSE(ed->file_exists("prog.bak"));
  }
}

TEST(TextFile, MoreLinesThanTheBufferHoldsAreCutAndNotSaved) {
  std::string text;
  for (int k = 1; k <= 10001; ++k) text += std::to_string(k) + "\n";
  auto ed = editor_on("MANY.TXT", {{"many.txt", text}});
  ed->start();
  EXPECT_NE(ed->row_text(0).find("MAXIMUM LINES EXCEEDED"), std::string::npos);
  ed->keys(" ");
  const core::EditBuffer& b = ed->editor().buffer();
  EXPECT_EQ(b.line_count, b.max_lines);
  EXPECT_EQ(store::line_text(ed->editor(), b.line_count), std::to_string(b.max_lines));
  EXPECT_EQ(b.cannot_save, 1);
  ed->keys("QS<Enter>");
  EXPECT_TRUE(ed->ended());
  EXPECT_EQ(ed->read_file("many.txt"), text);
}

TEST(TextFile, EmptyOrMissingFilesOpenAsNewFilesWithoutBackup) {
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "empty file" : "missing file");
    auto ed = editor_on("NEW.TXT", {{"new.bak", "older"}});
    if (exists) ed->write_file("new.txt", "");
    ed->start();
    EXPECT_EQ(ed->editor().buffer().is_new_file, 1);
    EXPECT_EQ(ed->editor().buffer().line_count, 0);
    ed->keys("QS<Enter>");
    EXPECT_EQ(ed->read_file("new.txt"), "");  // no lines: length 0
    EXPECT_EQ(ed->read_file("new.bak"), "older");
  }
  auto ed = editor_on("NEW.TXT", {});
  ed->start();
  set_lines(*ed, {"A", "B", "C"});
  ed->keys("QS<Enter>");
  EXPECT_EQ(ed->read_file("new.txt"), "A\r\nB\r\nC\r\n" + std::string(119, '\x1A'));
  EXPECT_FALSE(ed->file_exists("new.bak"));
}

// The alternate buffer is saved when it is closed (F K Y); opening and saving it twice leaves
// the first save's text in the backup.
TEST(TextFile, SavingTwiceKeepsTheFirstSaveInTheBackup) {
  auto ed = editor_on("MAIN.C", {{"main.c", "main\n"}, {"prog.c", "original\n"}});
  ed->keys("FB<Enter>PROG.C<Enter>");
  ASSERT_EQ(ed->editor().current_buffer, 1) << ed->screen_text();
  set_lines(*ed, {"first save"});
  ed->keys("FK<Enter>Y<Enter>");
  ASSERT_TRUE(ed->editor().buffers[1].file_name.empty()) << ed->screen_text();
  EXPECT_EQ(ed->read_file("prog.bak"), "original\n");
  ed->keys("FB<Enter>PROG.C<Enter>");
  set_lines(*ed, {"second save"});
  ed->keys("FK<Enter>Y<Enter>");
  EXPECT_EQ(ed->read_file("prog.c"), filled("second save\r\n"));
  EXPECT_EQ(ed->read_file("prog.bak"), filled("first save\r\n"));
}

// With the file itself gone (erased with F E) there is nothing to rename into the backup, so
// the backup of the save before stays.
TEST(TextFile, ASaveAfterTheFileWasErasedKeepsTheBackup) {
  auto ed = editor_on("PROG.C", {{"prog.c", "disk text\n"}, {"prog.bak", "older\n"}});
  ed->keys("FE<Enter>PROG.C<Enter>Y<Enter>");
  ASSERT_FALSE(ed->file_exists("prog.c"));
  ed->keys("QS<Enter>");
  EXPECT_TRUE(ed->ended()) << ed->screen_text();
  EXPECT_EQ(ed->read_file("prog.c"), filled("disk text\r\n"));
  EXPECT_EQ(ed->read_file("prog.bak"), "older\n");
}

TEST(TextFile, AReadOnlyDirectoryRefusesTheSaveAndKeepsEverything) {
  auto ed = editor_on("\\RO\\PROG.C", {{"ro/prog.c", "disk text\n"}, {"ro/prog.bak", "old\n"}});
  auto mount = Mount::read_only(ed->drive_root() / "ro");
  if (!mount->mounted) GTEST_SKIP() << "cannot bind-mount a read-only directory here";
  ed->start();
  set_lines(*ed, {"edited"});
  ed->keys("QS<Enter>");
  EXPECT_FALSE(ed->ended());
  EXPECT_NE(ed->row_text(0).find("ERROR `AD'"), std::string::npos) << ed->screen_text();
  ed->keys(" ");
  EXPECT_EQ(lines_of(*ed), std::vector<std::string>{"edited"});
  EXPECT_EQ(ed->read_file("ro/prog.c"), "disk text\n");
  EXPECT_EQ(ed->read_file("ro/prog.bak"), "old\n");
}

// A full disk: the save reports it and the editor goes on, with the previous version kept in
// the backup; once there is room the next save succeeds and still keeps that version. Files
// saved with LF line ends alone fare the same.
TEST(TextFile, AFullDiskKeepsTheEditorRunningAndThePreviousVersion) {
  std::string previous;
  for (int k = 0; k < 4; ++k) previous += std::string(25 * 1024, 'p') + "\n";
  for (const core::LineEnds choice : {core::LineEnds::dos, core::LineEnds::lf}) {
    const bool dos = choice == core::LineEnds::dos;
    SCOPED_TRACE(dos ? "dos" : "lf");
    auto ed = editor_on("\\SMALL\\BIG.TXT", {});
    ed->editor().startup.line_ends = choice;
    auto disk = Mount::small_disk(ed->drive_root() / "small", 256);
    if (!disk->mounted) GTEST_SKIP() << "cannot mount a small tmpfs here";
    ed->write_file("small/big.txt", previous);
    ed->write_file("small/filler", std::string(120 * 1024, 'f'));
    ed->start();
    const std::vector<std::string> edited(4, std::string(25 * 1024, 'e'));
    set_lines(*ed, edited);
    ed->keys("QS<Enter>");
    EXPECT_FALSE(ed->ended());
    EXPECT_NE(ed->row_text(0).find("OUT OF DISK SPACE"), std::string::npos) << ed->screen_text();
    ed->keys(" ");
    EXPECT_EQ(ed->editor().outcome.op_result, 1);
    EXPECT_FALSE(ed->file_exists("small/big.txt"));
    EXPECT_TRUE(ed->read_file("small/big.bak") == previous);
    EXPECT_TRUE(lines_of(*ed) == edited);

    std::filesystem::remove(ed->drive_root() / "small" / "filler");
    ed->keys("QS<Enter>");
    EXPECT_TRUE(ed->ended()) << ed->screen_text();
    const std::string line = edited[0] + (dos ? "\r\n" : "\n");
    const std::string text = line + line + line + line;
    EXPECT_TRUE(ed->read_file("small/big.txt") == (dos ? filled(text) : text));
    EXPECT_TRUE(ed->read_file("small/big.bak") == previous);
  }
}

}  // namespace
}  // namespace files_test
