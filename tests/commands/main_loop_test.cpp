// Whole-editor tests of the main loop: ESC, the mode keys, command letters, the error handler.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/pc/pc_build_values.hpp"
#include "commands/main_loop.hpp"
#include "machine/dos.hpp"
#include "tests/support/fake_console.hpp"
#include "tests/support/headless_editor.hpp"

namespace {

using testing_support::EditorOptions;
using testing_support::HeadlessEditor;
using testing_support::edit_options;

constexpr core::Mode command = core::Mode::command, change = core::Mode::change,
                     insert = core::Mode::insert;
using Shape = std::pair<std::uint8_t, std::uint8_t>;

using testing_support::Build;


TEST(MainLoop, EscapeAndTheModeKeys) {
  struct Step {
    const char* keys;
    core::Mode mode;
    const char* mode_name;
  };
  // Each step starts where the previous one left the editor.
  const Step steps[] = {
      {"i", insert, "INSERT"},   {"<Esc>", command, "COMMAND"}, {"c", change, "CHANGE"},
      {"<Ins>", insert, "INSERT"}, {"<Ins>", change, "CHANGE"}, {"<Esc><Ins>", insert, "INSERT"},
      {"<Esc>I", insert, "INSERT"}, {"<Esc>C", change, "CHANGE"}, {"<Esc><Esc>", command, "COMMAND"},
  };
  for (Build build : {Build::pc, Build::int49}) {
    HeadlessEditor ed(edit_options("T.TXT", build));
    for (const Step& s : steps) {
      ed.keys(s.keys);
      EXPECT_EQ(ed.editor().buffer().mode, s.mode) << s.keys;
      EXPECT_NE(ed.row_text(0).find(s.mode_name), std::string::npos) << s.keys << ": " << ed.row_text(0);
    }
  }
}

TEST(MainLoop, CursorShapeFollowsTheMode) {
  HeadlessEditor ed(edit_options("T.TXT"));
  ed.start();
  const Shape command_shape = ed.cursor_registers();
  ed.keys("i");
  const Shape insert_shape = ed.cursor_registers();
  ed.keys("<Ins>");
  const Shape change_shape = ed.cursor_registers();
  ed.keys("<Esc>");
  EXPECT_EQ(ed.cursor_registers(), command_shape);
  EXPECT_NE(insert_shape, command_shape);
  EXPECT_NE(change_shape, command_shape);
  EXPECT_NE(change_shape, insert_shape);
}

TEST(MainLoop, OnlyDispatchedCommandsClearTheRepeatFlags) {
  HeadlessEditor ed(edit_options("T.TXT"));
  ed.start();
  core::Editor& e = ed.editor();
  e.window.repeat_beginning = e.window.repeat_end = 1;
  ed.keys("<Esc>1 +");  // ESC and keys that are no command dispatch nothing
  EXPECT_EQ(e.window.repeat_beginning, 1);
  EXPECT_EQ(e.window.repeat_end, 1);
  ed.keys("g");  // a no-operation command still clears them
  EXPECT_EQ(e.window.repeat_beginning, 0);
  EXPECT_EQ(e.window.repeat_end, 0);
}

TEST(MainLoop, AnErrorIsReportedTheKeySwallowedAndEditingGoesOn) {
  HeadlessEditor ed(edit_options("T.TXT"));
  ed.start();
  core::Editor& e = ed.editor();
  // A recording at the text limit: the next key raises the text-handling error.
  e.recorder.recording_key = e.recorder.recorder_key = 1;
  e.recorder.recordings[1] = std::string(core::max_text_length - 2, '1') + ".";
  ed.keys("i");
  const std::string message = "ERROR `ST'  ----- CONTACT Halvane Software";
  EXPECT_EQ(ed.row_text(0), std::string(21, ' ') + message + std::string(80 - 21 - message.size(), ' '));
  EXPECT_EQ(e.buffer().mode, command);  // the key in error was abandoned
  ed.keys("i");                          // this one only ends the message
  EXPECT_EQ(e.buffer().mode, command);
  EXPECT_EQ(ed.row_text(0).rfind("LINE: ", 0), 0u) << ed.row_text(0);
  ed.keys("i");
  EXPECT_EQ(e.buffer().mode, insert);
}

// A file left open by the abandoned operation is closed by the handler: here the settings
// file cannot be created when a recording ends.
TEST(MainLoop, TheErrorHandlerClosesTheFileLeftOpen) {
  HeadlessEditor ed(edit_options("T.TXT"));
  ed.start();
  core::Editor& e = ed.editor();
  const machine::dos::HandleResult file = machine::dos::create_file(ed.machine(), "OPEN.TMP");
  ASSERT_EQ(file.error, machine::DosError::none);
  e.open_file.handle = file.handle;
  e.open_file.is_open = true;
  std::filesystem::create_directories(ed.settings_file());
  ed.keys("<F1><F1>");
  EXPECT_NE(ed.row_text(0).find("ERROR `"), std::string::npos) << ed.row_text(0);
  EXPECT_FALSE(e.open_file.is_open);
  EXPECT_EQ(machine::dos::close_file(ed.machine(), file.handle), machine::DosError::invalid_handle);
}

TEST(ErrorHandler, OutOfMemoryHasItsOwnMessage) {
  testing_support::FakeEditor f(console::pc::build_values());
  f.console.push_key(0x1E61);
  core::error_handler(f.editor, "om");
  ASSERT_EQ(f.console.row0_at_keys.size(), 1u);  // one key awaited, under the message
  EXPECT_EQ(f.console.row0_at_keys[0].substr(31, 17), "NOT ENOUGH MEMORY");
  // The status line has been drawn over the message once the key came.
  EXPECT_EQ(f.console.row_text(0, 0, 6), "LINE: ");
}

TEST(MainLoop, ShiftReturnBreaksTheLineOnBothBuilds) {
  for (Build build : {Build::pc, Build::int49}) {
    HeadlessEditor ed(edit_options("T.TXT", build));
    ed.write_file("T.TXT", "abcdef\r\n");
    ed.keys("<Right><Right><Right><S-Enter>");
    EXPECT_EQ(ed.editor().buffer().line_count, 2) << ed.screen_text();
    EXPECT_EQ(ed.row_text(1).substr(0, 4), "abc ");
    EXPECT_EQ(ed.row_text(2).substr(0, 4), "def ");
  }
}

}  // namespace
