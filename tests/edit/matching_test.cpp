/*
 * Checks the search for a matching bracket and the brief showing of the partner on the screen. The
 * editor waits in timed polls during a showing, and a callback on those polls takes a snapshot of
 * the first one and counts the rest. Tests therefore compare two moments: the snapshot, with the
 * partner in view, and the state after the keys return, when cursor and window must be back. Since
 * the callback refers to the editor and the record, it is cleared before they go out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/edit/motion_fixture.hpp"

namespace {

using motion_testing::EditorOn;
using motion_testing::Place;
using Lines = std::vector<std::string>;

// What the screen showed when the partner's showing began, and how long it waited.
struct Showing {
  // At 50 ms each, 40 polls make two seconds and 20 make one; 0 means that nothing was shown.
  int polls = 0;  // timed waits of 50 ms
  std::pair<int, int> cursor;
  std::string status;
  std::string cursor_row;  // the text of the row the cursor stood on
  int shift = 0;
};

// Records the first moment of every showing; `then` (keys) is pressed during the showing.
void watch(EditorOn& editor, Showing& s, const std::string& then = "") {
  // The editor and the record are captured by reference, the keys by copy. Tests declare the
  // record before the editor, so it is destroyed after it.
  editor->on_timed_wait([&editor, &s, then] {
    // Later polls are just counted. Without this return they would overwrite the snapshot and
    // queue the keys again.
    if (s.polls++ > 0) return;
    s.cursor = editor->cursor();
    s.status = editor->row_text(0);
    s.cursor_row = editor->row_text(s.cursor.first);
    s.shift = editor.state().window.horizontal_shift;
    if (!then.empty()) editor->queue_keys(then);
  });
}

std::string status_of(int line, int column) {
  std::string line_field = std::to_string(line);
  // Pads the number to six places, so with a one-digit column the text is exactly 20 characters: 6
  // + 6 + 7 + 1. That is why the tests compare the first 20; a longer column number needs a longer
  // comparison.
  line_field.resize(6, ' ');
  return "LINE: " + line_field + "  COL: " + std::to_string(column);
}

struct KissCase {
  const char* name;
  Lines lines;
  Place from;
  // Row, then column counted from 0, so a partner at screen column 5 is reported as column 6 in
  // the status line.
  std::pair<int, int> shown_at;  // screen cursor while the partner is shown
  int line, column;              // the partner's line and 1-based column
};

// name, lines, from, cursor while shown, partner line and column
const KissCase kiss_cases[] = {
    {"outer pair", {"(a(b))"}, {1, 1, 0, 0}, {1, 5}, 1, 6},
    {"inner pair", {"(a(b))"}, {1, 1, 2, 0}, {1, 4}, 1, 5},
    {"backwards", {"(a(b))"}, {1, 1, 5, 0}, {1, 0}, 1, 1},
    {"square ignores parentheses", {"[(])"}, {1, 1, 0, 0}, {1, 2}, 1, 3},
    {"braces over lines", {"{", "  {", "  }", "}"}, {1, 1, 0, 0}, {4, 0}, 4, 1},
    {"braces backwards over lines", {"x{", "  {", "  }", "}"}, {4, 4, 0, 0}, {1, 1}, 1, 2},
    {"brackets inside quotes count", {"f(\")\")"}, {1, 1, 1, 0}, {1, 3}, 1, 4},
};

TEST(Matching, KissShowsThePartnerForTwoSeconds) {
  for (const KissCase& c : kiss_cases) {
    Showing s;
    EditorOn editor(c.lines);
    watch(editor, s);
    editor.place(c.from);
    editor->keys("<C-K>");
    // More than 20 polls tells this two-second showing apart from the one-second showing used for
    // typed brackets.
    EXPECT_GT(s.polls, 20) << c.name;
    EXPECT_LE(s.polls, 40) << c.name;
    EXPECT_EQ(s.cursor, c.shown_at) << c.name;
    EXPECT_EQ(s.status.substr(0, 20), status_of(c.line, c.column)) << c.name;
    // The showing is a look, not a move: the place in the text and the screen cursor must both be
    // as they were.
    EXPECT_EQ(editor.where(), c.from) << c.name;
    EXPECT_EQ(editor->cursor(), std::make_pair(c.from.row, c.from.column)) << c.name;
    EXPECT_EQ(editor->row_text(0).substr(0, 6), "LINE: ") << c.name;
    editor->on_timed_wait({});
  }
}

TEST(Matching, NothingIsShownWithoutAPartner) {
  const struct {
    const char* name;
    Lines lines;
    int column;
  } cases[] = {
      {"unmatched", {"(a", "b"}, 0},
      {"closing first", {")(", "b"}, 0},
      {"not a bracket", {"(a)"}, 1},
      {"beyond the end", {"(a)"}, 5},
      {"other kinds do not match", {"(]", "}"}, 0},
  };
  for (const auto& c : cases) {
    Showing s;
    EditorOn editor(c.lines);
    watch(editor, s);
    editor.place({1, 1, c.column, 0});
    editor->keys("<C-K>");
    // A failed search must not enter the timed wait at all, so the cursor does not even flicker to
    // another place.
    EXPECT_EQ(s.polls, 0) << c.name;
    EXPECT_EQ(editor->row_text(0).substr(0, 8), "LINE: 1 ") << c.name;  // not "MATCHING"
    EXPECT_EQ(editor.where(), (Place{1, 1, c.column, 0})) << c.name;
    editor->on_timed_wait({});
  }
}

// Makes a file whose first and last lines hold the brackets, with plain numbered lines between.
// The count must be at least 2: with 1 the closing text replaces the opening one, and with 0 there
// is no line to replace.
Lines bracketed(int count, const std::string& open, const std::string& close) {
  Lines lines = motion_testing::numbered_lines(count);
  lines.front() = open;
  lines.back() = close;
  return lines;
}

TEST(Matching, PartnerOffTheWindowIsShownOnTheCursorsRow) {
  Showing s;
  EditorOn editor(bracketed(100, "(", ")"));
  watch(editor, s);
  editor.place({1, 1, 0, 0});
  editor->keys("<C-K>");
  EXPECT_EQ(s.cursor, std::make_pair(1, 0));
  EXPECT_EQ(s.cursor_row.substr(0, 2), ") ");
  EXPECT_EQ(s.status.substr(0, 20), status_of(100, 1));
  EXPECT_EQ(editor->row_text(1).substr(0, 2), "( ");
  // Row 2 is checked too, because the whole window, not just the cursor's row, has to be put back.
  EXPECT_EQ(editor->row_text(2).substr(0, 7), "line 2 ");
  editor->on_timed_wait({});
}

// Going back from the bottom of a long file: the partner's line cannot stand on the cursor's
// row, so the window starts at line 1.
TEST(Matching, PartnerNearTheStartIsShownInAWindowFromLineOne) {
  for (const int lines : {30, 9999}) {
    Showing s;
    EditorOn editor(bracketed(lines, "  (", ")"));
    watch(editor, s);
    editor->keys("ee<C-K>");
    EXPECT_EQ(s.cursor, std::make_pair(1, 2)) << lines;
    EXPECT_EQ(s.cursor_row.substr(0, 4), "  ( ") << lines;
    EXPECT_EQ(s.status.substr(0, 20), status_of(1, 3)) << lines;
    EXPECT_EQ(editor.where(), (Place{lines, 24, 0, 0})) << lines;
    EXPECT_EQ(editor->row_text(24).substr(0, 2), ") ") << lines;
    editor->on_timed_wait({});
  }
}

TEST(Matching, PartnerFarRightIsShownInAShiftedWindow) {
  Showing s;
  EditorOn editor({"(" + std::string(100, 'x') + ")"});
  watch(editor, s);
  editor->keys("<C-K>");
  // The partner has text index 101. Shift 2 would put it at column 85, off the window; shift 3
  // puts it at 101 - 24 = 77.
  EXPECT_EQ(s.shift, 3);
  EXPECT_EQ(s.cursor, std::make_pair(1, 77));
  // Column 102 has three digits, hence 22 characters here.
  EXPECT_EQ(s.status.substr(0, 22), "LINE: 1       COL: 102");
  EXPECT_EQ(editor.state().window.horizontal_shift, 0);
  EXPECT_EQ(editor->row_text(1).substr(0, 3), "(xx");
  editor->on_timed_wait({});
}

TEST(Matching, AKeyDuringTheShowingEndsItAndIsActedOn) {
  Showing s;
  EditorOn editor({"(a)", "b"});
  watch(editor, s, "<Down>");
  editor->keys("<C-K>");
  EXPECT_EQ(s.polls, 1);
  EXPECT_EQ(editor.where(), (Place{2, 2, 0, 0}));
  EXPECT_EQ(editor->row_text(0).substr(0, 20), status_of(2, 1));
  editor->on_timed_wait({});
}

TEST(Matching, AKeyCutsALongScanShort) {
  Showing s;
  EditorOn editor(bracketed(9999, "(", ")"));
  watch(editor, s);
  // Both keys go in one call, so the second is already waiting during the scan of 9999 lines. The
  // scan is given up without a showing, and the waiting key is then obeyed.
  editor->keys("<C-K><Down>");
  EXPECT_EQ(s.polls, 0);
  EXPECT_EQ(editor.where(), (Place{2, 2, 0, 0}));
  EXPECT_EQ(editor->row_text(0).substr(0, 20), status_of(2, 1));
  editor->keys("<Up><C-K>");  // without a key waiting the far partner is found
  EXPECT_GT(s.polls, 20);
  EXPECT_EQ(s.status.substr(0, 20), status_of(9999, 1));
  editor->on_timed_wait({});
}

TEST(Matching, SwitchShowsThePartnerOfATypedBracketForOneSecond) {
  Showing s;
  EditorOn editor({"f(a"});
  watch(editor, s);
  editor->keys("<C-P>");
  EXPECT_NE(editor->row_text(0).find("COMMAND (P)"), std::string::npos);
  // An ordinary character must not start a showing even with the switch on.
  editor->keys("<C-J>ix");
  EXPECT_EQ(s.polls, 0);
  editor->keys(")");
  EXPECT_GT(s.polls, 0);
  EXPECT_LE(s.polls, 20);
  // The cursor visits the "(" at column 1 and then returns to column 5, just after the bracket
  // that was typed.
  EXPECT_EQ(s.cursor, std::make_pair(1, 1));
  EXPECT_EQ(editor.lines(), Lines{"f(ax)"});
  EXPECT_EQ(editor.where(), (Place{1, 1, 5, 0}));
  editor->keys("<C-P>");
  EXPECT_EQ(editor->row_text(0).find("(P)"), std::string::npos);
  editor->on_timed_wait({});
}

}  // namespace
