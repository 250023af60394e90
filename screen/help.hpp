// The help screen (command H): the COMMAND-mode letters and the control-key commands.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace screen {

// Shows the help screen in HELP mode until any key (read from the console, then dropped);
// returns in COMMAND mode with the window redrawn.
void show_help(core::Editor& e);

// Row `row` (1..24) of the help screen: 80 code page 437 bytes.
std::string help_row(int row);

}  // namespace screen
