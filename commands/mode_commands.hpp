// The mode switches C, I and Ins, and the handler of the commands that do nothing.
#pragma once

#include "core/editor.hpp"

namespace core {

void change_mode_command(Editor& e);     // 35: C, CHANGE mode
void insert_mode_command(Editor& e);     // 41: I, INSERT mode
void insert_switch_command(Editor& e);   // 60: Ins, INSERT <-> CHANGE
void no_operation(Editor& e);            // returns at once

// ESC as the main loop handles it: COMMAND mode and its cursor, the status line redrawn.
void enter_command_mode(Editor& e);

}  // namespace core
