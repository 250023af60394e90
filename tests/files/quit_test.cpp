// Q: leaving the editor, with or without saving the open buffers.
#include <gtest/gtest.h>

#include "machine/dos.hpp"
#include "tests/files/files_fixture.hpp"

namespace files_test {
namespace {

// Types the quit command into a headless editor and judges it by what the user and the disk see:
// the ended flag, the screen rows and the bytes of the files. Each table row pairs keys or answers
// with the expected outcome and is played on a fresh editor, so no buffer or file carries over.
// Where two buffers are needed, F B opens the alternate one before Q S asks its questions.
struct QuitCase {
  const char* keys;
  bool ends;
  bool saves;
};

// The buffer is edited before the keys are sent, so the file tells a save from none: after
// "QS<Enter>" it holds "edited" with CR LF and the filling, after "QA<Enter>" still "text" with
// its lone LF.
void check_quit(HeadlessEditor& ed, const QuitCase& c) {
  ed.start();
  set_lines(ed, {"edited"});
  ed.keys(c.keys);
  EXPECT_EQ(ed.ended(), c.ends) << ed.screen_text();
  EXPECT_EQ(ed.read_file("sub/prog.c"), c.saves ? filled("edited\r\n") : "text\n");
  if (!c.ends) {
    EXPECT_EQ(ed.row_text(0).substr(0, 5), "LINE:");
    EXPECT_EQ(ed.editor().buffer().mode, core::Mode::command);
    return;
  }
  // The exit: "BYE", the cursor low on the screen, the start-up directory current again.
  EXPECT_EQ(ed.row_text(0).substr(0, 4), "BYE ");
  EXPECT_EQ(ed.cursor(), std::make_pair(23, 0));
  // Preset to a value the check refuses, so a call that leaves the string untouched fails the
  // test.
  std::string directory = "unchanged";
  machine::dos::get_current_directory(ed.machine(), 0, directory);
  EXPECT_EQ(directory, "");
}

TEST(Quit, OnlySSavesAndOnlySOrALeave) {
  const QuitCase cases[] = {
      {"QN<Enter>", false, false}, {"QX<Enter>", false, false}, {"Q<Esc>", false, false},
      {"Q<Enter>", false, false},  {"QA<Enter>", true, false},  {"QS<Enter>", true, true},
      {"Qs<Enter>", true, true},
  };
  for (const auto build : {testing_support::Build::pc, testing_support::Build::int49}) {
    for (const QuitCase& c : cases) {
      const bool pc = build == testing_support::Build::pc;
      SCOPED_TRACE(std::string(c.keys) + (pc ? " pc" : " int49"));
      EditorOptions options = testing_support::dos_format();
      options.build = build;
      // The editor is a temporary that lives until this statement ends, long enough for the
      // reference check_quit takes.
      check_quit(*editor_on("\\SUB\\PROG.C", {{"sub/prog.c", "text\n"}}, options), c);
    }
  }
}

// Both buffers open: the primary buffer is offered first, then the alternate one.
TEST(Quit, BothBuffersAreOfferedPrimaryFirst) {
  struct Case {
    const char* primary_answer;
    const char* alternate_answer;
    bool ends;
    bool primary_saved;
    bool alternate_saved;
  };
  const Case cases[] = {
      {"N<Enter>", "N<Enter>", true, false, false},
      {"Y<Enter>", "Y<Enter>", true, true, true},
      {"N<Enter>", "Y<Enter>", true, false, true},
      {"Y<Enter>", "<Esc>", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.primary_answer) + c.alternate_answer);
    auto ed = editor_on("MAIN.C", {{"main.c", "main\n"}, {"alt.c", "alt\n"}});
    ed->start();
    set_lines(*ed, {"main edited"});
    ed->keys("FB<Enter>ALT.C<Enter>");
    set_lines(*ed, {"alt edited"});
    ed->keys("QS<Enter>");
    // The alternate buffer was current when Q S was typed, so index 0 here shows that the question
    // switches to the buffer it is about.
    EXPECT_EQ(ed->editor().current_buffer, 0);
    EXPECT_EQ(ed->row_text(0).substr(0, 28), "SAVE PRIMARY BUFFER? (Y, N):");
    ed->keys(c.primary_answer);
    EXPECT_EQ(ed->editor().current_buffer, 1);
    EXPECT_EQ(ed->row_text(0).substr(0, 30), "SAVE ALTERNATE BUFFER? (Y, N):");
    ed->keys(c.alternate_answer);
    EXPECT_EQ(ed->ended(), c.ends);
    EXPECT_EQ(ed->read_file("main.c"), c.primary_saved ? filled("main edited\r\n") : "main\n");
    EXPECT_EQ(ed->read_file("alt.c"), c.alternate_saved ? filled("alt edited\r\n") : "alt\n");
    // Esc at the second question calls off the exit but not the save already made: in the last row
    // main.c is rewritten, alt.c keeps its old text and the alternate buffer stays current.
    if (!c.ends) {
      EXPECT_EQ(ed->editor().current_buffer, 1);
    }
  }
}

TEST(Quit, BuffersThatCannotBeSavedAreNeverOffered) {
  auto ed = editor_on("MAIN.C", {{"main.c", "main\n"}, {"alt.c", "alt\n"}});
  ed->keys("FB<Enter>ALT.C<Enter>");
  set_lines(*ed, {"alt edited"});
  ed->editor().buffers[0].cannot_save = 1;
  ed->keys("QS<Enter>");
  EXPECT_EQ(ed->row_text(0).substr(0, 30), "SAVE ALTERNATE BUFFER? (Y, N):");
  ed->keys("Y<Enter>");
  EXPECT_TRUE(ed->ended());
  EXPECT_EQ(ed->read_file("main.c"), "main\n");
  EXPECT_EQ(ed->read_file("alt.c"), filled("alt edited\r\n"));

  auto both = editor_on("MAIN.C", {{"main.c", "main\n"}, {"alt.c", "alt\n"}});
  both->keys("FB<Enter>ALT.C<Enter>");
  both->editor().buffers[1].cannot_save = 1;
  both->keys("FB<Enter>");  // back to the primary buffer
  set_lines(*both, {"main edited"});
  // One Y has to be enough: a second question would leave the editor waiting, and ended() would be
  // false.
  both->keys("QS<Enter>Y<Enter>");
  EXPECT_TRUE(both->ended());  // the alternate buffer is left without a question
  EXPECT_EQ(both->read_file("main.c"), filled("main edited\r\n"));
}

}  // namespace
}  // namespace files_test
