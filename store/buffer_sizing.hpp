// Sizing a buffer when it is first opened: its capacity from the largest free block, then
// its slot array (store array b) and free-slot stack (store array 2 + b) with that bound.
#pragma once

#include "core/editor.hpp"

namespace store {

// Sets buffers[buffer].max_lines by the capacity rule with `factor_percent` and dimensions
// the buffer's two arrays. Raises "om" when the store cannot hold them.
void dimension_buffer(core::Editor& e, int buffer, int factor_percent);

}  // namespace store
