/*
 * Checks tab stops from the bare calculation up to the keys that use it. The first tests call
 * next_tab_stop and expand_tabs directly; the later ones send keys to an editor and compare lines,
 * cursor and status line. The stops are one string in the typing state, ascending columns joined
 * by dots, which Ctrl-T edits, Tab reads and T with option D empties. Stop columns count from 1,
 * while cursor columns in a Place count from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_error.hpp"
#include "edit/tabs.hpp"
#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::Place;
using Lines = std::vector<std::string>;

// The next stop lies strictly after the column. Without a list the stops are 9, 17 and so on;
// after the last listed stop they go on every 8 from that one, so "5.10" gives 18 and 26.
TEST(Tabs, NextStop) {
  struct {
    const char* stops;
    int column, next;
  } const cases[] = {
      {"", 1, 9},       {"", 9, 17},      {"", 12, 17},      {"5.10", 1, 5},
      {"5.10", 5, 10},  {"5.10", 10, 18}, {"5.10", 12, 18},  {"5.10", 19, 26},
      {"5.10.30", 29, 30}, {"5.10.30", 30, 38}, {"40", 3, 40}, {"40", 40, 48},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edit::next_tab_stop(c.stops, c.column), c.next) << c.stops << " " << c.column;
  }
}

TEST(Tabs, ExpandToEightColumns) {
  struct {
    std::string text, expanded;
  } const cases[] = {
      {"", ""},
      {"ab\tc", "ab      c"},
      {"\t", std::string(8, ' ')},
      {"1234567\tx", "1234567 x"},
      {"12345678\tx", "12345678        x"},
      {"\t\ta\t", std::string(16, ' ') + "a" + std::string(7, ' ')},
      {std::string(100, '\t'), std::string(800, ' ')},
      {std::string(4095, '\t') + "1234567", std::string(32760, ' ') + "1234567"},
  };
  for (const auto& c : cases) EXPECT_EQ(edit::expand_tabs(c.text), c.expanded) << c.text;
  // 4095 tabs make 32760 blanks, so 7 more characters reach 32767, the longest result accepted;
  // the eighth one throws.
  EXPECT_THROW(edit::expand_tabs(std::string(4095, '\t') + "12345678"), core::RunError);
}

TEST(Tabs, SetAndClearStopsAtTheCursor) {
  EditorOn editor({"text"});
  const std::string screen = editor->screen_text();
  struct {
    int column;  // 1-based
    const char* stops;
  } const steps[] = {{10, "10"}, {5, "5.10"}, {30, "5.10.30"}, {10, "5.30"},
                     {5, "30"},  {30, ""},    {20, "20"},      {20, ""}};
  // Ctrl-T toggles the stop at the cursor, and each step builds on the string left by the one
  // before. A new stop goes to its place in the ascending order: 5 after 10 gives "5.10".
  for (const auto& s : steps) {
    editor.place({1, 1, s.column - 1, 0});
    editor->keys("<C-T>");
    EXPECT_EQ(editor.state().typing.tab_stops, s.stops) << s.column;
  }
  EXPECT_EQ(editor->screen_text(), screen);
}

struct TabCase {
  const char* name;
  std::string stops;
  std::string text;
  int column, shift;  // cursor on line 1
  const char* keys;
  std::string result;
  int to_column, to_shift;
};

// name, stops, line, from (column, shift), keys, resulting line, to (column, shift)
const TabCase tab_cases[] = {
    {"default stops from column 1", "", "abc", 0, 0, "<Tab>", "abc", 8, 0},
    {"default stops from a stop", "", "abc", 8, 0, "<Tab>", "abc", 16, 0},
    {"default stops from between", "", "abc", 11, 0, "<Tab>", "abc", 16, 0},
    {"listed stops one by one", "5.10", "", 0, 0, "<Tab><Tab><Tab>", "", 17, 0},
    {"every 8 after the last listed stop", "5.10", "", 11, 0, "<Tab>", "", 17, 0},
    {"across the right edge", "", "", 75, 0, "<Tab>", "", 72, 1},
    {"INSERT puts blanks before the cursor", "", "xyz", 2, 0, "i<Tab>", "xy      z", 8, 0},
    {"INSERT beyond the end fills up to the stop", "", "", 4, 0, "i<Tab>", "        ", 8, 0},
    {"INSERT at listed stops", "5.10", "abcdef", 5, 0, "i<Tab>", "abcde    f", 9, 0},
    {"CHANGE only moves", "", "xyz", 2, 0, "c<Tab>", "xyz", 8, 0},
    {"INSERT up to 32000 characters", "", std::string(31992, 'a'), 0, 0, "i<Tab>",
     std::string(8, ' ') + std::string(31992, 'a'), 8, 0},
    {"INSERT past 32000 characters is refused", "", std::string(31993, 'a'), 0, 0, "i<Tab>",
     std::string(31993, 'a'), 0, 0},
};

TEST(Tabs, TabMovesAndInsertsBlanks) {
  for (const TabCase& c : tab_cases) {
    // The second line shows that Tab leaves the neighbouring line alone.
    EditorOn editor({c.text, "next"});
    editor.state().typing.tab_stops = c.stops;
    editor.place({1, 1, c.column, c.shift});
    editor->keys(c.keys);
    EXPECT_EQ(editor.lines(), (Lines{c.result, "next"})) << c.name;
    EXPECT_EQ(editor.where(), (Place{1, 1, c.to_column, c.to_shift})) << c.name;
  }
}

TEST(Tabs, InsertModeTabDrawsTheRowOrRingsTheBell) {
  EditorOn editor({"xyz", std::string(32000, 'a')});
  editor->keys("i<Right><Right><Tab>");
  EXPECT_EQ(editor->row_text(1).substr(0, 10), "xy      z ");
  EXPECT_EQ(editor->cursor(), std::make_pair(1, 8));
  const int bells = editor->bells();
  editor->keys("<Down><Tab>");
  EXPECT_EQ(editor->bells(), bells + 1);
  EXPECT_EQ(editor.where(), (Place{2, 2, 8, 0}));
}

TEST(Tabs, TabInAnEmptyBufferMakesItsFirstLine) {
  EditorOn editor({});
  editor->keys("<Tab>");
  EXPECT_EQ(editor.state().buffer().line_count, 0);
  // The first Tab only moved the cursor to column 8 and made no line. This one goes on to column
  // 16, so the new line gets 16 blanks before the x, not 8.
  editor->keys("i<Tab>x");
  EXPECT_EQ(editor.lines(), Lines{std::string(16, ' ') + "x"});
}

TEST(Tabs, TabulateClearsOrExpands) {
  EditorOn editor({"a b\tc", "\t\t", "plain"});
  editor.state().typing.tab_stops = "5.10";
  editor->keys("t");
  EXPECT_EQ(editor->row_text(0).substr(0, 31), "SELECT TABULATE OPTION (D, X): ");
  editor->keys("q<Enter>");  // not an option: asked again
  EXPECT_EQ(editor->row_text(0).substr(0, 31), "SELECT TABULATE OPTION (D, X): ");
  editor->keys("d<Enter>");
  EXPECT_EQ(editor.state().typing.tab_stops, "");
  EXPECT_EQ(editor->row_text(0).substr(0, 5), "LINE:");

  // No key follows the option here, so the expansion runs through all three lines.
  editor->keys("tx<Enter>");
  EXPECT_EQ(editor.lines(), (Lines{"a b     c", std::string(16, ' '), "plain"}));
  EXPECT_EQ(editor->row_text(1).substr(0, 10), "a b     c ");
  EXPECT_EQ(editor->row_text(0).substr(0, 5), "LINE:");

  editor.state().typing.tab_stops = "7";
  // Esc leaves the prompt without touching the stops, unlike option D above.
  editor->keys("t<Esc>");
  EXPECT_EQ(editor.state().buffer().mode, core::Mode::command);
  EXPECT_EQ(editor.state().typing.tab_stops, "7");
  EXPECT_EQ(editor->row_text(0).substr(0, 5), "LINE:");
}

TEST(Tabs, ExpansionStopsAtAWaitingKey) {
  EditorOn editor({"\ta", "\tb", "\tc"});
  editor->keys("tx<Enter><Down>");
  EXPECT_EQ(editor.lines(), (Lines{"        a", "\tb", "\tc"}));
  EXPECT_EQ(editor.state().buffer().current_line, 2);
}

TEST(Tabs, ExpansionBeyondTheTextLimitStopsBeforeThatLine) {
  // 4100 tabs would need 32800 characters, over the limit of 32767. The line before stays
  // expanded, while this one and those after it keep their tabs.
  const std::string too_long = std::string(4100, '\t');
  EditorOn editor({"\ta", too_long, "\tc"});
  editor->keys("tx<Enter>");
  EXPECT_NE(editor->row_text(0).find("ST"), std::string::npos) << editor->row_text(0);
  // The error message waits for a key before the status line returns.
  editor->keys(" ");
  EXPECT_EQ(editor.lines(), (Lines{"        a", too_long, "\tc"}));
  EXPECT_EQ(editor->row_text(0).substr(0, 5), "LINE:");
}

}  // namespace
