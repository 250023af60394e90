/*
 * Builds the status row from the current buffer, window and typing state, and draws it at row 0.
 * Values are padded or cut to fixed widths, so the labels after them keep their columns as the
 * values change.
 */
#include <array>
#include <string>

#include "screen/screen.hpp"

namespace screen {
namespace {

// Indexed by EditBuffer::mode.
constexpr std::array<const char*, 5> mode_names{"COMMAND", "CHANGE", "INSERT", "HELP", "DIR"};

constexpr std::size_t line_width = 6;
constexpr std::size_t mode_width = 11;
constexpr std::size_t name_width = 14;

// Left-aligned in `width` characters: blank-padded or cut.
std::string fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string mode_field(const core::Editor& e) {
  const auto mode = static_cast<std::size_t>(e.buffer().mode);
  // A mode value outside the table shows as blanks instead of reading past its end.
  std::string text = mode < mode_names.size() ? mode_names[mode] : "";
  text += e.typing.parenthesis_switch ? " (P)" : "    ";
  return fitted(text, mode_width);
}

}  // namespace

std::string status_line(const core::Editor& e) {
  const core::EditBuffer& b = e.buffer();
  // Columns are shown from 1, and each shift step counts 8: cursor column 4 with shift 2 shows 21.
  const int column = b.cursor_column + 1 + 8 * e.window.horizontal_shift;
  std::string line = "LINE: " + fitted(std::to_string(b.current_line), line_width);
  line += "  COL: " + fitted(std::to_string(column), static_cast<std::size_t>(e.build.column_field_width));
  line += e.build.before_mode;
  line += mode_field(e);
  line += "  FILE: " + fitted(b.file_name, name_width);
  line += "         MERIVEX";
  return line;
}

void draw_status(core::Editor& e) { put_at(e, 0, 0, e.build.status_attribute, status_line(e)); }

}  // namespace screen
