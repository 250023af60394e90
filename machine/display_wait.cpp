// Idling for the next key event with the screen shown.
#include "machine/keyboard.hpp"
#include "machine/machine.hpp"

namespace machine {

void wait_for_event(Machine& m, int max_ms) {
  refresh_display(m, true);
  if (m.ports.terminal == nullptr) return;
  if (std::optional<host::KeyEvent> event = m.ports.terminal->next_key(max_ms)) {
    buffer_key_event(m, *event);
  }
}

}  // namespace machine
