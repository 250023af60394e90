/*
 * Checks a line store by walking it in two independent ways and comparing the results. The heap is
 * read raw from machine memory: one walk follows the free list, one steps from block to block by
 * size, and a third collects the blocks that the header's tables refer to. These sets must fit
 * together exactly. Only then are the buffers' line maps and free-slot stacks read through the
 * store's own functions, which rely on a sound heap. The first broken rule stops the check.
 */
#include "fuzz/store_check.hpp"

#include <set>
#include <vector>

#include "app/common/recovery.hpp"
#include "fuzz/fuzz_target.hpp"
#include "machine/machine.hpp"
#include "store/edit_buffers.hpp"
#include "store/heap.hpp"
#include "store/line_store.hpp"

namespace fuzz {
namespace {

using machine::LinearAddress;
using store::heap::sentinel_size;

// A block begins with its size, and a free one goes on with the links to the next and previous
// free blocks, at offsets 4 and 8. The region's header is read as the list's head in the same
// layout.
struct Heap {
  const machine::Memory& memory;
  LinearAddress first;     // the first block after the header
  LinearAddress sentinel;  // the end node
  std::uint32_t size(LinearAddress b) const { return memory.read32(b); }
  LinearAddress next(LinearAddress b) const { return memory.read32(b + 4); }
  LinearAddress prev(LinearAddress b) const { return memory.read32(b + 8); }
};

// Walks the free list from the head to the sentinel. Each address is checked to be in the region
// before its size is read.
std::set<LinearAddress> free_blocks(const Heap& h, LinearAddress head) {
  std::set<LinearAddress> blocks;
  LinearAddress before = head;
  LinearAddress end_before = 0;  // end of the free block before, 0 for the head
  for (LinearAddress b = h.next(head); b != h.sentinel; b = h.next(b)) {
    check(b >= h.first && b < h.sentinel, "free block inside the region");
    check(h.size(b) >= store::heap::min_block_bytes && b + h.size(b) <= h.sentinel, "free block size");
    // Strictly greater, so touching blocks fail too: after a free block at 100 of size 20, one at
    // 120 should have been merged, while one at 140 passes. A link backwards fails here as well.
    check(b > end_before, "free list in address order, neighbours merged");
    check(h.prev(b) == before, "free list back link");
    check(blocks.size() < (h.sentinel - h.first) / store::heap::min_block_bytes, "free list ends");
    blocks.insert(b);
    before = b;
    end_before = b + h.size(b);
  }
  // With an empty list the sentinel links back to the head itself.
  check(h.size(h.sentinel) == sentinel_size && h.prev(h.sentinel) == before, "sentinel");
  return blocks;
}

// Every block from the header to the sentinel, by walking their sizes.
std::set<LinearAddress> all_blocks(const Heap& h) {
  std::set<LinearAddress> blocks;
  LinearAddress b = h.first;
  while (b != h.sentinel) {
    const std::uint32_t size = h.size(b);
    // The minimum size also keeps the walk moving, since a size of 0 would never reach the
    // sentinel.
    check(size >= store::heap::min_block_bytes && b + size <= h.sentinel, "blocks tile the region");
    blocks.insert(b);
    b += size;
  }
  return blocks;
}

// The allocated blocks reachable from the header: tables, and the strings of string tables.
std::vector<LinearAddress> referenced_blocks(const store::LineStore& s, const Heap& h) {
  std::vector<LinearAddress> blocks;
  for (int array = 0; array < store::array_count; ++array) {
    const LinearAddress strings = h.memory.read32(s.base + store::heap::string_refs_offset + 4 * array);
    const LinearAddress integers = h.memory.read32(s.base + store::heap::integer_refs_offset + 4 * array);
    if (integers != 0) blocks.push_back(integers);
    if (strings == 0) continue;
    blocks.push_back(strings);
    const LinearAddress table = strings + store::heap::block_header_bytes;
    // The table's first word is its highest index, not its count, so a table with 9 there has ten
    // references, from 0 to 9.
    for (std::uint32_t k = 0; k <= h.memory.read16(table); ++k) {
      const LinearAddress text = h.memory.read32(table + 2 + 4 * k);
      if (text == 0) continue;
      blocks.push_back(text);
      const LinearAddress data = text + store::heap::block_header_bytes;
      // The length is stored high byte first: 01h 2Ch is 300. The 6 below covers the block header
      // and these two bytes.
      const std::uint32_t length = (std::uint32_t{h.memory.read8(data)} << 8) | h.memory.read8(data + 1);
      check(length > 0 && length <= 32767, "stored text length");
      check(text >= h.first && text < h.sentinel && h.size(text) >= 6 + length, "text inside its block");
    }
  }
  return blocks;
}

void check_heap(const store::LineStore& s) {
  // The sentinel takes the last min_block_bytes of the region.
  const Heap h{s.machine->memory, s.base + store::heap::header_bytes, s.base + s.size_bytes - store::heap::min_block_bytes};
  const std::set<LinearAddress> free = free_blocks(h, s.base);
  const std::set<LinearAddress> all = all_blocks(h);
  std::set<LinearAddress> referenced;
  for (LinearAddress b : referenced_blocks(s, h)) {
    check(all.count(b) == 1 && free.count(b) == 0, "a referenced block is an allocated block");
    check(referenced.insert(b).second, "a block is referenced once");
  }
  for (LinearAddress b : free) check(all.count(b) == 1, "a free block is a block");
  // Both sets lie within all and share no block, so equal counts mean that every block is
  // accounted for: 5 referenced and 3 free need exactly 8.
  check(referenced.size() + free.size() == all.size(), "no allocated block is lost");
}

// Only one buffer at a time has its line map in the editor; the other's is read from the store's
// saved array.
int slot_of_line(const core::Editor& e, int buffer, int line) {
  if (buffer == app::line_map_owner(e)) return e.line_map.at(static_cast<std::size_t>(line));
  return store::store_get_integer(e.store, store::saved_line_map_array, line);
}

// Lines and free slots together take as many slots as there are. With each in range and none taken
// twice, none can be missing: 3 lines and 2 free slots must use 1 to 5 once each.
void check_buffer(const core::Editor& e, int buffer) {
  const core::EditBuffer& b = e.buffers[buffer];
  check(b.line_count >= 0 && b.line_count <= b.max_lines && b.max_lines <= 9999, "line_count within max_lines");
  check(b.free_slot_count >= 0, "free_slot_count");
  const int slots = b.line_count + b.free_slot_count;
  std::vector<int> seen(static_cast<std::size_t>(slots) + 1, 0);
  auto take = [&](int slot) {
    check(slot >= 1 && slot <= slots, "a slot within line_count + free_slot_count");
    check(seen[static_cast<std::size_t>(slot)]++ == 0, "a slot used once");
  };
  for (int line = 1; line <= b.line_count; ++line) take(slot_of_line(e, buffer, line));
  for (int k = 1; k <= b.free_slot_count; ++k) {
    // Array 2 + buffer is the buffer's free-slot stack, counted from 1; array buffer holds its
    // texts.
    const int slot = store::store_get_integer(e.store, 2 + buffer, k);
    take(slot);
    check(store::store_get_string(e.store, buffer, slot).empty(), "a free slot holds no text");
  }
}

}  // namespace

// A store of size 0 has no heap to walk. The second buffer is checked only when its arrays exist
// and it has a file name.
void check_store(const core::Editor& e) {
  if (e.store.size_bytes == 0) return;
  check_heap(e.store);
  const int owner = app::line_map_owner(e);
  check_buffer(e, owner);
  const int other = 1 - owner;
  if (e.alternate_arrays_exist && !e.buffers[other].file_name.empty()) check_buffer(e, other);
}

}  // namespace fuzz
