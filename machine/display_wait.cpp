// Idling for the next key event with the screen shown.
#include "machine/dos.hpp"
#include "machine/keyboard.hpp"
#include "machine/machine.hpp"

namespace machine {

void wait_for_event(Machine& m, int max_ms) {
  if (m.ports.terminal == nullptr) return;
  std::optional<host::KeyEvent> event = m.ports.terminal->next_key(0);
  if (event) {
    refresh_between_keys(m);
  } else {
    refresh_display(m, true);
    dos::settle_files(m);
    event = m.ports.terminal->next_key(max_ms);
    if (event) mark_wait_ended(m);
  }
  if (event) buffer_key_event(m, *event);
}

}  // namespace machine
