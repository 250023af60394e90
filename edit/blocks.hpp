// Blocks: the block marks of the current buffer (^B, ^E) and the commands on numbered line
// ranges, M (copy or move) and R (remove). The range answers are written back into the marks.
#pragma once

#include "core/editor.hpp"

namespace edit {

void mark_block_begin(core::Editor& e);  // 8: block_begin = current_line
void mark_block_end(core::Editor& e);    // 11: block_end = current_line
// 45: asks for source range and destination, copies the range in front of the destination
// line (never behind the last line), then offers to remove the source. Refused at capacity
// by insert_lines (message 15), leaving the text unchanged.
void move_text(core::Editor& e);
// 50: asks for a range and deletes its lines; the cursor goes to the line that followed.
void remove_text(core::Editor& e);

}  // namespace edit
