// Line commands: the kill stack and the held line (shared by both buffers), opening, breaking,
// joining and cutting lines, and RETURN. Each works on the current buffer.
#pragma once

#include "core/editor.hpp"

namespace edit {

inline constexpr int kill_stack_size = 30;

// Pushes the current line's text on the kill stack; at 30 entries the oldest is lost.
void push_kill(core::Editor& e);                 // 59
void kill_line(core::Editor& e);                 // 43: K; the last line is emptied, not deleted
void unkill(core::Editor& e);                    // 27: ^U, above the cursor's line
void get_line(core::Editor& e);                  // 13: ^G, copy into the held line
void yank_line(core::Editor& e);                 // 31: ^Y, insert the held line
void open_line(core::Editor& e);                 // 47: O, empty line at the cursor's line
void break_line(core::Editor& e);                // 61: Shift-RETURN, split at the cursor
void return_command(core::Editor& e);            // 19: RETURN, to column 1 of the next line
void append_next_line(core::Editor& e);          // 7: ^A, join with the next line
void zap_to_end_of_line(core::Editor& e);        // 32, 58: cut the line at the cursor

}  // namespace edit
