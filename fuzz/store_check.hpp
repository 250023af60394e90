// Consistency of the line store and the two buffers over it, for the random-keys target:
// the heap's blocks tile the region, the free list is in address order with no two free
// blocks adjacent (merged), every referenced block is an allocated block of the region and
// referenced once, no allocated block is lost, and each open buffer's line map and free-slot
// stack together hold every slot 1..line_count+free_slot_count exactly once.
#pragma once

#include "core/editor.hpp"

namespace fuzz {

// Aborts (fuzz::check) on the first broken rule.
void check_store(const core::Editor& e);

}  // namespace fuzz
