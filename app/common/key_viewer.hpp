// `merivex-pc --keys`: a page that shows, for every key pressed, the bytes the terminal sent,
// the PC key word the editor would receive and its shift state.
#pragma once

namespace app {

// Runs the key viewer on the real terminal until ESC is pressed three times in a row; the
// terminal is restored afterwards. Returns the exit status: 0, or 1 (with a one-line message
// on stderr) when standard input or output is not a terminal.
int run_key_viewer();

}  // namespace app
