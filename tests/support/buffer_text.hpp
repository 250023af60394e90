// Small helpers for whole-editor tests that look at a buffer's lines.
#pragma once

#include <string>
#include <vector>

#include "core/editor.hpp"
#include "store/edit_buffers.hpp"
#include "tests/support/headless_editor.hpp"

namespace testing_support {

// Options for an editor started on `name` (the DOS command tail).
inline EditorOptions editing(const std::string& name) {
  EditorOptions options;
  options.command_tail = name;
  return options;
}

// Every line of the current buffer.
inline std::vector<std::string> buffer_lines(const core::Editor& e) {
  std::vector<std::string> lines;
  for (int n = 1; n <= e.buffer().line_count; ++n) lines.push_back(store::line_text(e, n));
  return lines;
}

// A DOS text file of these lines, each ended by CR LF.
inline std::string dos_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace testing_support
