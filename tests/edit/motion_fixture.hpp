// Whole-editor helpers for the motion, typing, line and positioning tests: a file of given
// lines opened at start-up, the cursor put in place, and the buffer read back.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/editor.hpp"
#include "store/edit_buffers.hpp"
#include "tests/support/headless_editor.hpp"

namespace motion_testing {

// Where the cursor stands: line, window row, window column, horizontal shift.
struct Place {
  int line = 1;
  int row = 1;
  int column = 0;
  int shift = 0;
  bool operator==(const Place&) const = default;
};

inline void PrintTo(const Place& p, std::ostream* out) {
  *out << "line " << p.line << " row " << p.row << " column " << p.column << " shift " << p.shift;
}

inline std::string dos_text(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// "line 1" .. "line n".
inline std::vector<std::string> numbered_lines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// An editor started on T.TXT holding `lines` (no file at all when `lines` is empty).
class EditorOn {
 public:
  explicit EditorOn(const std::vector<std::string>& lines,
                    testing_support::Build build = testing_support::default_build())
      : editor_(options(build)) {
    if (!lines.empty()) editor_.write_file("T.TXT", dos_text(lines));
    editor_.start();
  }

  testing_support::HeadlessEditor& operator*() { return editor_; }
  testing_support::HeadlessEditor* operator->() { return &editor_; }
  core::Editor& state() { return editor_.editor(); }

  // Puts the cursor in place while the editor waits for a key (the screen is not redrawn).
  void place(const Place& p, int number_width = 0) {
    core::Editor& e = state();
    e.buffer().current_line = p.line;
    e.buffer().cursor_row = p.row;
    e.buffer().cursor_column = p.column;
    e.window.horizontal_shift = p.shift;
    e.window.number_width = number_width;
  }

  Place where() {
    const core::Editor& e = state();
    return {e.buffer().current_line, e.buffer().cursor_row, e.buffer().cursor_column,
            e.window.horizontal_shift};
  }

  std::vector<std::string> lines() {
    std::vector<std::string> texts;
    for (int i = 1; i <= state().buffer().line_count; ++i) {
      texts.push_back(store::line_text(state(), i));
    }
    return texts;
  }

 private:
  static testing_support::EditorOptions options(testing_support::Build build) {
    testing_support::EditorOptions o;
    o.build = build;
    o.command_tail = "T.TXT";
    return o;
  }

  testing_support::HeadlessEditor editor_;
};

// Keys typed on a file of numbered lines, from one place to another.
struct MoveCase {
  const char* name;
  int lines;  // "line 1".."line n"; 0 = a new, empty file
  Place from;
  const char* keys;
  Place to;
};

inline void expect_moves(std::span<const MoveCase> cases,
                         testing_support::Build build = testing_support::default_build()) {
  for (const MoveCase& c : cases) {
    EditorOn editor(numbered_lines(c.lines), build);
    editor.place(c.from);
    editor->keys(c.keys);
    const bool pc = build == testing_support::Build::pc;
    EXPECT_EQ(editor.where(), c.to) << c.name << (pc ? "" : " (int49)");
  }
}

}  // namespace motion_testing
