// Whole-editor tests of start-up: the banner wait, the file name, the first screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "machine/dos.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

using testing_support::Build;
using testing_support::EditorOptions;
using testing_support::HeadlessEditor;
using testing_support::edit_options;

int seconds_now(HeadlessEditor& ed) {
  const machine::DosTime t = machine::dos::time_of_day(ed.machine());
  return t.hour * 3600 + t.minute * 60 + t.second;
}

constexpr int noon = 12 * 3600;


TEST(Startup, WaitsTwoSecondsOnTheBannerUnlessAKeyIsPressed) {
  HeadlessEditor waited(edit_options("T.TXT"));
  waited.start();
  EXPECT_GE(seconds_now(waited) - noon, 2);

  HeadlessEditor pressed(edit_options("T.TXT"));
  pressed.keys("i");  // waiting before the editor starts: ends the banner, then is the first command
  EXPECT_LT(seconds_now(pressed) - noon, 2);
  EXPECT_EQ(pressed.editor().buffer().mode, core::Mode::insert);
}

// Start-up is paced like a key's work: with a key typed ahead, the terminal gets the first
// screen alone; without one, the banner is shown while the editor waits.
TEST(Startup, AKeyTypedAheadLeavesTheBannerUndrawn) {
  HeadlessEditor ahead(edit_options("T.TXT"));
  ahead.keys("1");  // no command
  EXPECT_EQ(ahead.frames_presented(), 1);
  EXPECT_NE(ahead.row_text(0).find("T.TXT"), std::string::npos) << ahead.screen_text();

  HeadlessEditor waited(edit_options("T.TXT"));
  waited.start();
  EXPECT_GT(waited.frames_presented(), 1);
}

TEST(Startup, AsksForANameUntilAUsableOneIsGiven) {
  HeadlessEditor ed;
  ed.keys("x");  // typed during the banner: the first character of the answer
  EXPECT_EQ(ed.row_text(0).substr(0, 12), "FILE NAME: X") << ed.screen_text();
  ed.keys("<Esc>");
  EXPECT_EQ(ed.row_text(0).substr(0, 11), "FILE NAME: ");
  ed.keys("no\\such\\x<Enter>");  // a relative directory is not usable
  EXPECT_EQ(ed.row_text(0).substr(0, 11), "FILE NAME: ");
  ed.keys("notes<Enter>");
  const core::EditBuffer& b = ed.editor().buffer();
  EXPECT_EQ(b.file_name, "NOTES");
  EXPECT_EQ(b.is_new_file, 1);
  EXPECT_EQ(b.backup_name, "");
  EXPECT_NE(ed.row_text(0).find("NOTES"), std::string::npos) << ed.row_text(0);
}

TEST(Startup, TakesTheCommandLineName) {
  struct Case {
    const char* tail;
    const char* host_file;  // created before start, "" for none
    const char* file_name;
    const char* backup_name;
    const char* path;
  };
  const Case cases[] = {
      {"readme.txt", "readme.txt", "README.TXT", "README.BAK", "\\"},
      {"  NOTES", "NOTES", "NOTES", "NOTES.BAK", "\\"},
      {"A.B.C", "A.B.C", "A.B.C", "A.BAK", "\\"},
      {"\\sub\\new.txt", "", "NEW.TXT", "", "\\SUB"},
  };
  for (const Case& c : cases) {
    HeadlessEditor ed(edit_options(c.tail));
    std::filesystem::create_directory(ed.drive_root() / "sub");
    if (*c.host_file != '\0') ed.write_file(c.host_file, "one line\r\n");
    ed.start();
    const core::EditBuffer& b = ed.editor().buffer();
    EXPECT_EQ(b.file_name, c.file_name) << c.tail;
    EXPECT_EQ(b.backup_name, c.backup_name) << c.tail;
    EXPECT_EQ(b.path, c.path) << c.tail;
    EXPECT_EQ(b.is_new_file, *c.host_file == '\0' ? 1 : 0) << c.tail;
    EXPECT_EQ(b.line_count, *c.host_file == '\0' ? 0 : 1) << c.tail;
    EXPECT_EQ(b.current_line, 1);
    EXPECT_EQ(b.cursor_row, 1);
    EXPECT_EQ(b.mode, core::Mode::command);
    EXPECT_EQ(ed.editor().buffers[1].file_name, "");
  }
}

TEST(Startup, AnErrorDuringStartupIsReportedAndStartupFinishes) {
  HeadlessEditor ed(edit_options("T.TXT"));
  std::filesystem::create_directory(ed.settings_file());  // exists but cannot be read as a file
  ed.start();
  EXPECT_NE(ed.row_text(0).find("ERROR `"), std::string::npos) << ed.screen_text();
  EXPECT_EQ(ed.row_text(2).substr(0, 12), ed.editor().build.version_text);  // still the sign-on screen
  ed.keys("i");  // ends the message; start-up goes on
  EXPECT_EQ(ed.editor().buffer().file_name, "T.TXT");
  EXPECT_EQ(ed.editor().buffer().mode, core::Mode::command);
  EXPECT_NE(ed.row_text(0).find("COMMAND"), std::string::npos);
  ed.keys("i");
  EXPECT_EQ(ed.editor().buffer().mode, core::Mode::insert);
}

TEST(Startup, UsesTheValuesOfEachBuild) {
  for (Build build : {Build::pc, Build::int49}) {
    HeadlessEditor ed(edit_options("T.TXT", build));
    std::filesystem::create_directory(ed.settings_file());  // stops on the sign-on screen
    ed.start();
    EXPECT_EQ(ed.row_text(2).substr(0, 12), build == Build::pc ? "VERSION 1.11" : "VERSION 1.12");
    EXPECT_EQ(ed.attr_at(2, 0), build == Build::pc ? 0x02 : 0x0C);
    EXPECT_EQ(ed.attr_at(0, 30), build == Build::pc ? 0x24 : 0x2C);
  }
}

TEST(Startup, StopsWhenTheLineStoreGetsNoMemory) {
  EditorOptions options = edit_options("T.TXT");
  options.memory_kb = 96;  // the program's own block takes it all
  HeadlessEditor ed(options);
  ed.start();
  EXPECT_TRUE(ed.ended());
  EXPECT_EQ(ed.editor().exit_status, 1);
  EXPECT_EQ(ed.editor().stop_message, "not enough memory for the line store");
}

}  // namespace
