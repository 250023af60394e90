// An index over the line store's free list, so that first fit and the place of a released
// block take a few steps instead of a walk over every free block. The region is cut into
// buckets of 1 KiB by address; each knows the first free block that starts in it and a size
// that none of its blocks exceeds, and groups of buckets a size that none of theirs exceeds.
// The sizes are raised when a block is added or grows and left as they are when one shrinks
// or goes (each line stored while a file is read shrinks the big free block): a search that
// finds one stale makes it exact. The free list in memory stays the truth: the allocator tells
// the index of every change right after making it.
#pragma once

#include <cstdint>

#include "machine/memory.hpp"
#include "store/line_store.hpp"

namespace store::heap {

// Sizes the index for the region, holding no free block.
void index_clear(LineStore& s);
// `block` has just been linked into the free list (its size set).
void index_added(LineStore& s, machine::LinearAddress block);
// `block` has just been unlinked; `next` is the free block (or sentinel) that followed it.
void index_removed(LineStore& s, machine::LinearAddress block, machine::LinearAddress next);
// `block`'s size has just grown.
void index_grew(LineStore& s, machine::LinearAddress block);

// The first free block in address order of at least `request` bytes, or 0.
machine::LinearAddress index_first_fit(LineStore& s, std::uint32_t request);
// The last free block below `block`, or the list head when there is none.
machine::LinearAddress index_node_before(const LineStore& s, machine::LinearAddress block);

}  // namespace store::heap
