// Command Q: leave the editor, abandoning the text or saving the open buffers first.
#pragma once

#include "core/editor.hpp"

namespace files {

// Asks "QUIT? (S, A, N):". Returns to the main loop with e.running still true when the editor
// goes on (N, a cancel, a full disk); otherwise performs the exit and clears e.running.
void quit(core::Editor& e);

}  // namespace files
