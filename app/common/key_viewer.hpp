// `--keys`: a page that shows, for every key pressed, the bytes the terminal sent, the key
// word that this program's machine would hand the editor, and that machine's shift state.
#pragma once

#include <string>

#include "host/ports.hpp"
#include "machine/machine.hpp"

namespace app {

// Runs the key viewer on the real terminal until ESC is pressed three times in a row; the
// terminal is restored afterwards. Returns the exit status: 0, or 1 (with a one-line message
// on stderr, headed by `program_name`) when standard input or output is not a terminal.
int run_key_viewer(machine::MachineKind kind, const std::string& program_name);

// The viewer's line for one key event on machine `kind`: host bytes, key word in hex and
// decimal, shift flags and their names; or a note that the machine has no word for the key.
std::string key_viewer_line(machine::MachineKind kind, const host::KeyEvent& event);

}  // namespace app
