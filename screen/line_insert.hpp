// Inserting lines into the current buffer, telling the user when its line limit refuses them.
#pragma once

#include "core/editor.hpp"

namespace screen {

// store::insert_lines, with the refusal at capacity shown: message 15 and a key awaited before
// op_result 1 and cannot_save are set.
void insert_lines(core::Editor& e, int position, int count);

}  // namespace screen
