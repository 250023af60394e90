// The keyboard buffer: terminal key events become key words of this machine's keyboard.
#include "machine/keyboard.hpp"

#include "machine/keymap.hpp"
#include "machine/machine.hpp"

namespace machine {
namespace {

// Keys taken from the terminal ahead of the program. The rest waits in the terminal, so a
// paste of any length streams through in bounded memory.
constexpr std::size_t key_buffer_fill_limit = 4096;

}  // namespace

void buffer_key_event(Machine& m, const host::KeyEvent& event) {
  // A character no key of this keyboard types: nothing is inserted, and the user hears why.
  if (event.key == host::Key::uncoded_character) {
    if (m.ports.terminal != nullptr) m.ports.terminal->bell();
    return;
  }
  std::optional<KeyStroke> stroke;
  if (event.scripted) {
    stroke = KeyStroke{event.scripted_word, event.scripted_shift};
  } else {
    stroke = map_key(m.config.kind, event);
  }
  if (stroke) m.bios.key_buffer.push_back(*stroke);
}

bool key_waiting(Machine& m) {
  if (m.ports.terminal != nullptr) {
    while (m.bios.key_buffer.size() < key_buffer_fill_limit) {
      std::optional<host::KeyEvent> event = m.ports.terminal->next_key(0);
      if (!event) break;
      buffer_key_event(m, *event);
    }
  }
  refresh_display(m, false);
  return !m.bios.key_buffer.empty();
}

// Without a terminal no key can ever come: the input is closed.
KeyStroke take_key(Machine& m) {
  while (m.bios.key_buffer.empty()) {
    if (m.ports.terminal == nullptr) throw host::InputClosed{};
    wait_for_event(m, -1);
  }
  const KeyStroke stroke = m.bios.key_buffer.front();
  m.bios.key_buffer.pop_front();
  m.bios.shift_flags = stroke.shift_flags;
  mark_key_taken(m);
  return stroke;
}

}  // namespace machine
