// Screen and file positioning: B, E, J, ^W and the row rule for a target line.
#pragma once

#include "core/editor.hpp"

namespace edit {

int choose_cursor_row(const core::Editor& e, int line);
void beginning_of_screen_file(core::Editor& e);  // 34
void end_of_screen_file(core::Editor& e);        // 37
void jump_to_line(core::Editor& e);              // 42
void show_memory_disk_path(core::Editor& e);     // 29

}  // namespace edit
