#include "screen/line_numbers.hpp"

#include "screen/screen.hpp"

namespace screen {
namespace {

constexpr int number_field_width = 5;

}  // namespace

void toggle_line_numbers(core::Editor& e) {
  e.window.number_width = e.window.number_width == 0 ? number_field_width : 0;
  const core::EditBuffer& b = e.buffer();
  draw_window(e, b.current_line - b.cursor_row + 1);
}

}  // namespace screen
