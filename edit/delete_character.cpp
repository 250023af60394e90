// Delete a character (D, Del): the character under the cursor goes, the rest closes up.
#include "core/motion.hpp"
#include "edit/char_commands.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace edit {

// The cursor stays, so repeated deletes eat the text to its right.
void delete_character(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  std::string text = store::line_text(e, b.current_line);
  const int p = core::text_position(e) - 1;  // characters before the cursor
  if (p + 1 > static_cast<int>(text.size())) return;
  text.erase(static_cast<std::size_t>(p), 1);
  store::set_line_text(e, b.current_line, text);
  screen::draw_line(e, b.cursor_row, b.current_line, text);
}

}  // namespace edit
