// Delete a character (D, Del): the character under the cursor goes, the rest closes up.
#include "core/key_input.hpp"
#include "edit/motion.hpp"
#include "edit/char_commands.hpp"
#include "files/charset.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace edit {

// The cursor stays, so repeated deletes eat the text to its right. In a UTF-8 file held as
// its bytes a character goes with all its bytes, and none of them goes alone (the bell).
void delete_character(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  std::string text = store::line_text(e, b.current_line);
  const int p = edit::text_position(e) - 1;  // characters before the cursor
  if (p + 1 > static_cast<int>(text.size())) return;
  const int count = files::deleted_bytes(b.file_form.charset, text, p);
  if (count == 0) {
    core::sound_bell(e);
    return;
  }
  text.erase(static_cast<std::size_t>(p), static_cast<std::size_t>(count));
  store::set_line_text(e, b.current_line, text);
  screen::draw_line(e, b.cursor_row, b.current_line, text);
}

}  // namespace edit
