/*
 * Warns and waits for a key when the lines do not fit, then calls the store's insertion either
 * way.
 */
#include "screen/line_insert.hpp"

#include "screen/messages.hpp"
#include "store/edit_buffers.hpp"

namespace screen {

void insert_lines(core::Editor& e, int position, int count) {
  if (!store::lines_fit(e, count)) {
    show_message(e, message::max_lines_exceeded);
    e.console.get_key();
  }
  store::insert_lines(e, position, count);
}

}  // namespace screen
