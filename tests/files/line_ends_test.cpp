// The choice of line ends for saved files (--line-ends keep|dos|lf): whole buffers and W
// sections, in both buffers. A full disk during an LF write: text_file_test, file_menu_test.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "tests/files/files_fixture.hpp"

namespace files_test {
namespace {

using core::LineEnds;
using Lines = std::vector<std::string>;

constexpr std::array<LineEnds, 3> choices = {LineEnds::dos, LineEnds::lf, LineEnds::keep};
constexpr std::array<const char*, 3> choice_names = {"dos", "lf", "keep"};

std::unique_ptr<HeadlessEditor> editor_with(
    LineEnds choice, const std::string& dos_name,
    const std::vector<std::pair<std::string, std::string>>& files) {
  EditorOptions options;  // the characters as the program's default has them
  options.line_ends = choice;
  return editor_on(dos_name, files, options);
}

// PROG.C opened (absent when `in` is null), its lines replaced by `edited` when given, and
// saved with Q S; each choice's expected file.
TEST(LineEnds, SavedBuffersFollowTheChoice) {
  struct Case {
    const char* name;
    std::optional<std::string> in;
    std::optional<Lines> edited;
    std::array<std::string, 3> saved;  // under dos, lf, keep
  };
  const std::string ab_dos = filled("A\r\nB\r\n");
  const Case cases[] = {
      {"lf_file", "A\nB\n", {}, {ab_dos, "A\nB\n", "A\nB\n"}},
      {"crlf_file_unfilled", "A\r\nB\r\n", {}, {ab_dos, "A\nB\n", "A\r\nB\r\n"}},
      {"dos_file_filled", ab_dos, {}, {ab_dos, "A\nB\n", ab_dos}},
      {"one_end_mark", "A\r\nB\r\n\x1A", {}, {ab_dos, "A\nB\n", "A\r\nB\r\n\x1A"}},
      {"short_filling_kept_as_one_mark", "A\r\nB\r\n\x1A\x1A", {}, {ab_dos, "A\nB\n", "A\r\nB\r\n\x1A"}},
      {"no_final_line_end", "A\nB", {}, {ab_dos, "A\nB\n", "A\nB"}},
      {"more_lf_than_crlf", "A\nB\nC\r\n", {}, {filled("A\r\nB\r\nC\r\n"), "A\nB\nC\n", "A\nB\nC\n"}},
      {"crlf_on_a_tie", "A\nB\r\n", {}, {ab_dos, "A\nB\n", "A\r\nB\r\n"}},
      {"lf_lines_then_end_mark", "A\nB\n\x1A", {}, {ab_dos, "A\nB\n", "A\nB\n\x1A"}},
      {"cr_ending_a_last_line", "A\r", {}, {filled("A\r\r\n"), "A\r\n", "A\r"}},
      {"new_file_with_lines", std::nullopt, Lines{"A", "B"}, {ab_dos, "A\nB\n", "A\nB\n"}},
      {"one_empty_line", "A\n", Lines{""}, {filled("\r\n"), "\n", "\n"}},
      {"empty_new_buffer", std::nullopt, {}, {"", "", ""}},
      {"emptied_lf_file", "A\n", Lines{}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    for (std::size_t k = 0; k < choices.size(); ++k) {
      SCOPED_TRACE(std::string(c.name) + " " + choice_names[k]);
      auto ed = editor_with(choices[k], "PROG.C", {});
      if (c.in) ed->write_file("prog.c", *c.in);
      ed->start();
      if (c.edited) set_lines(*ed, *c.edited);
      ed->keys("QS<Enter>");
      ASSERT_TRUE(ed->ended()) << ed->screen_text();
      EXPECT_EQ(ed->read_file("prog.c"), c.saved[k]);
    }
  }
}

// An LF source file edited in one line comes back the same in every other byte.
TEST(LineEnds, KeepChangesOnlyTheEditedLine) {
  const std::string source = "#include <stdio.h>\n\nint main(void) {\n\tputs(\"h\xC3\xA9\");  \n"
                             "\treturn 0;\n}\n";
  auto ed = editor_with(LineEnds::keep, "MAIN.C", {{"main.c", source}});
  ed->start();
  store::set_line_text(ed->editor(), 5, "\treturn 1;");
  ed->keys("QS<Enter>");
  ASSERT_TRUE(ed->ended()) << ed->screen_text();
  std::string expected = source;
  expected.replace(expected.find("return 0"), 8, "return 1");
  EXPECT_EQ(ed->read_file("main.c"), expected);
  EXPECT_EQ(ed->read_file("main.bak"), source);
}

// Each buffer keeps the form of its own file: a CR LF file in the alternate buffer is saved
// with CR LF (and no 1Ah, as it had none) while the primary LF file stays LF, and a new file
// opened after closing it is LF.
TEST(LineEnds, KeepIsDecidedPerBuffer) {
  auto ed = editor_with(LineEnds::keep, "MAIN.C",
                        {{"main.c", "main\n"}, {"dos.txt", "d1\r\nd2\r\n"}});
  ed->keys("FB<Enter>DOS.TXT<Enter>");
  ASSERT_EQ(ed->editor().current_buffer, 1) << ed->screen_text();
  ed->keys("FK<Enter>Y<Enter>");
  ASSERT_TRUE(ed->editor().buffers[1].file_name.empty()) << ed->screen_text();
  EXPECT_EQ(ed->read_file("dos.txt"), "d1\r\nd2\r\n");
  ed->keys("FB<Enter>NEW.TXT<Enter>");
  ASSERT_EQ(ed->editor().current_buffer, 1) << ed->screen_text();
  set_lines(*ed, {"n"});
  ed->keys("FK<Enter>Y<Enter>");
  EXPECT_EQ(ed->read_file("new.txt"), "n\n");
  ed->keys("QS<Enter>");
  ASSERT_TRUE(ed->ended()) << ed->screen_text();
  EXPECT_EQ(ed->read_file("main.c"), "main\n");
}

// W of lines 2..3 of a buffer to OUT.TXT: appended in the form the choice gives for that
// file; a new file follows the buffer's own form under keep.
TEST(LineEnds, WrittenSectionsFollowTheChoice) {
  struct Case {
    const char* name;
    LineEnds choice;
    std::string buffer;
    std::optional<std::string> existing;  // none: no file
    std::string expected;
  };
  const Case cases[] = {
      {"keep_appends_lf_to_lf", LineEnds::keep, "B1\nB2\nB3\n", "X\n", "X\nB2\nB3\n"},
      {"keep_ends_a_last_lf_line", LineEnds::keep, "B1\nB2\nB3\n", "X", "X\nB2\nB3\n"},
      {"keep_appends_dos_to_dos", LineEnds::keep, "B1\nB2\nB3\n", filled("X\r\n"),
       filled("X\r\nB2\r\nB3\r\n")},
      {"keep_appends_crlf_before_one_mark", LineEnds::keep, "B1\nB2\nB3\n", "X\r\n\x1A",
       "X\r\nB2\r\nB3\r\n\x1A"},
      {"keep_new_file_from_lf_buffer", LineEnds::keep, "B1\nB2\nB3\n", std::nullopt, "B2\nB3\n"},
      {"keep_new_file_from_dos_buffer", LineEnds::keep, filled("B1\r\nB2\r\nB3\r\n"), std::nullopt,
       filled("B2\r\nB3\r\n")},
      {"keep_new_file_from_crlf_buffer", LineEnds::keep, "B1\r\nB2\r\nB3\r\n", std::nullopt,
       "B2\r\nB3\r\n"},
      {"lf_drops_the_filling", LineEnds::lf, "B1\r\nB2\r\nB3\r\n", "X\r\n\x1A\x1A",
       "X\r\nB2\nB3\n"},
      {"lf_ends_a_last_dos_line", LineEnds::lf, "B1\nB2\nB3\n", "X\r\nY", "X\r\nY\nB2\nB3\n"},
      {"lf_new_file", LineEnds::lf, "B1\r\nB2\r\nB3\r\n", std::nullopt, "B2\nB3\n"},
      {"dos_after_lf_lines", LineEnds::dos, "B1\nB2\nB3\n", "X\n", filled("X\nB2\r\nB3\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ed = editor_with(c.choice, "BUF.TXT", {{"buf.txt", c.buffer}});
    if (c.existing) ed->write_file("out.txt", *c.existing);
    ed->keys("FW<Enter>OUT.TXT<Enter>2<Enter>3<Enter>");
    EXPECT_EQ(ed->read_file("out.txt"), c.expected) << ed->screen_text();
  }
}

}  // namespace
}  // namespace files_test
