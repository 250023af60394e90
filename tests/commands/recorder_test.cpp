// Whole-editor tests of the key recorder and its settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/paths.hpp"
#include "tests/support/buffer_text.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

using testing_support::EditorOptions;
using testing_support::HeadlessEditor;
using testing_support::edit_options;

std::string read_host_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_host_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Ten lines of recordings as the settings file holds them, filled up to whole records.
std::string settings_bytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (int k = 0; k < 10; ++k) bytes += (k < static_cast<int>(lines.size()) ? lines[k] : "") + "\r\n";
  bytes.append((128 - bytes.size() % 128) % 128, '\x1a');
  return bytes;
}

using testing_support::Build;


TEST(Recorder, RecordsWithTheIndicatorAndWritesTheSettingsFile) {
  HeadlessEditor ed(edit_options("T.TXT"));
  ed.keys("<F2>");
  EXPECT_EQ(ed.row_text(0).substr(68), "<F2> - 1    ");
  EXPECT_EQ(ed.attr_at(0, 68), ed.editor().build.status_attribute);
  ed.keys("a<F1><Enter><S-F1><Esc>");  // F1 and Shift+F1 are neither recorded nor acted on
  EXPECT_EQ(ed.row_text(0).substr(68), "<F2> - 4    ");
  EXPECT_FALSE(std::filesystem::exists(ed.settings_file()));
  ed.keys("<F2>");
  EXPECT_EQ(ed.editor().recorder.recordings[2], "7777.7181.283");
  EXPECT_EQ(read_host_file(ed.settings_file()), settings_bytes({"", "7777.7181.283"}));
  EXPECT_EQ(ed.row_text(0).find("<F2>"), std::string::npos) << ed.screen_text();
}

TEST(Recorder, PlaysBackAndErasesInMemoryOnly) {
  HeadlessEditor ed(edit_options("T.TXT"));
  ed.keys("<F1><C-PgUp><Ins><F1>");
  const std::string written = settings_bytes({"-31744.20992"});
  ASSERT_EQ(read_host_file(ed.settings_file()), written);
  EXPECT_EQ(ed.editor().buffer().mode, core::Mode::insert);  // the recorded keys were executed
  ed.keys("<Esc><F1>");
  EXPECT_EQ(ed.editor().buffer().mode, core::Mode::insert);  // and played: Ins again
  EXPECT_TRUE(ed.editor().recorder.playback_text.empty());
  ed.keys("<Esc><S-F1>");
  EXPECT_TRUE(ed.editor().recorder.recordings[1].empty());
  EXPECT_EQ(read_host_file(ed.settings_file()), written);
  ed.keys("<F1>");  // empty again: starts a recording
  EXPECT_EQ(ed.editor().recorder.recording_key, 1);
}

TEST(Recorder, StartingAndStoppingAtOnceRecordsNothingButWrites) {
  HeadlessEditor ed(edit_options("T.TXT"));
  write_host_file(ed.settings_file(), settings_bytes({"7777"}));
  ed.keys("<F3><F3>");
  EXPECT_EQ(ed.editor().recorder.recording_key, 0);
  EXPECT_EQ(read_host_file(ed.settings_file()), settings_bytes({"7777"}));
  ed.keys("<F3>");
  EXPECT_EQ(ed.editor().recorder.recording_key, 3);
}

TEST(Recorder, ShortOrLongSettingsFilesAreReadAsFarAsTheyGo) {
  struct Case {
    std::string file;
    std::string f1, f2, f10;
  };
  const Case cases[] = {
      {"7777\r\n283", "7777", "283", ""},                 // ends early, last line without LF
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", "1", "2", "10"},
      {"5\r\n\x1a" "6\r\n", "5", "", ""},                   // 1Ah ends the text
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    HeadlessEditor ed(edit_options("T.TXT"));
    write_host_file(ed.settings_file(), c.file);
    ed.start();
    EXPECT_EQ(ed.editor().recorder.recordings[1], c.f1);
    EXPECT_EQ(ed.editor().recorder.recordings[2], c.f2);
    EXPECT_EQ(ed.editor().recorder.recordings[10], c.f10);
    EXPECT_EQ(ed.row_text(0).rfind("LINE: ", 0), 0u) << "no error shown: " << ed.row_text(0);
  }
}

TEST(Recorder, WritesInTheStartupRootAndKeepsTheWorkingDirectory) {
  HeadlessEditor ed(edit_options("T.TXT"));
  std::filesystem::create_directory(ed.drive_root() / "sub");
  ed.start();
  core::change_directory(ed.editor(), "\\SUB");
  ed.keys("<F1><F1>");
  EXPECT_TRUE(std::filesystem::exists(ed.settings_file()));
  EXPECT_FALSE(ed.file_exists("sub/merivex.fnc"));
  EXPECT_EQ(core::current_directory(ed.editor()), "\\SUB");
}

TEST(Recorder, AFailedWriteIsReportedAndTheDirectoryRestored) {
  HeadlessEditor ed(edit_options("T.TXT"));
  std::filesystem::create_directory(ed.drive_root() / "sub");
  ed.start();
  std::filesystem::create_directory(ed.settings_file());  // cannot be created as a file
  core::change_directory(ed.editor(), "\\SUB");
  ed.keys("<F1><Up><F1>");
  EXPECT_NE(ed.row_text(0).find("ERROR `"), std::string::npos) << ed.row_text(0);
  EXPECT_FALSE(ed.editor().open_file.is_open);
  EXPECT_EQ(core::current_directory(ed.editor()), "\\SUB");
  EXPECT_EQ(ed.editor().recorder.recordings[1], "18432");  // kept in memory
  ed.keys("x");  // the key that ends the message
  EXPECT_EQ(ed.row_text(0).rfind("LINE: ", 0), 0u) << ed.row_text(0);
}

TEST(Recorder, FunctionKeysInAHandEditedRecordingDoNothing) {
  HeadlessEditor ed(edit_options("T.TXT"));
  // F1 holds F1 (3B00h) and then Ins (5200h); F2 holds Ins.
  write_host_file(ed.settings_file(), settings_bytes({"15104.20992", "20992"}));
  ed.keys("<F1>");  // would replay itself for ever if the played F1 started a playback
  EXPECT_TRUE(ed.editor().recorder.playback_text.empty());
  EXPECT_EQ(ed.editor().recorder.recording_key, 0);
  EXPECT_EQ(ed.editor().buffer().mode, core::Mode::insert);  // the Ins after it was played
}

TEST(Recorder, RecordsTheKeyWordsOfEachMachine) {
  HeadlessEditor ed(edit_options("T.TXT", Build::int49));
  ed.keys("<F4><PgDn><F4>");  // that machine's own page-down key, 8900h
  EXPECT_EQ(ed.editor().recorder.recordings[4], "-30464");
  EXPECT_EQ(ed.attr_at(0, 79), 0x2C);  // the status line in that build's attribute
}

// Ins (20992, six characters with its ".") and 6552 letters a (7777, five each) fill 32766
// of the 32767 characters a recording may hold; the next a does not fit.
TEST(Recorder, ARecordingThatReachesItsLimitEndsOnceAndKeysActAgain) {
  HeadlessEditor ed(edit_options("T.TXT"));
  constexpr int letters_fitting = 6552;
  ed.keys("<F1><Ins>" + std::string(letters_fitting, 'a'));
  ASSERT_EQ(ed.editor().recorder.recording_key, 1);
  ed.keys("a");
  EXPECT_NE(ed.row_text(0).find("ERROR `ST'"), std::string::npos) << ed.row_text(0);
  EXPECT_EQ(ed.editor().recorder.recording_key, 0);
  std::string kept = "20992";
  for (int i = 0; i < letters_fitting; ++i) kept += ".7777";
  EXPECT_EQ(ed.editor().recorder.recordings[1], kept);
  EXPECT_EQ(read_host_file(ed.settings_file()), settings_bytes({kept}));
  ed.keys("x");  // ends the message
  EXPECT_EQ(ed.row_text(0).find("<F1>"), std::string::npos) << ed.row_text(0);
  ed.keys("b<Esc>Q");  // typed, then COMMAND mode and the quit prompt, with no error between
  EXPECT_EQ(ed.row_text(0).rfind("QUIT? (S, A, N):", 0), 0u) << ed.row_text(0);
  ed.keys("N");
  EXPECT_EQ(ed.editor().buffer().mode, core::Mode::command);
  EXPECT_EQ(testing_support::buffer_lines(ed.editor()),
            std::vector<std::string>{std::string(letters_fitting, 'a') + "b"});
}

}  // namespace
