// First-fit allocator of the line store. A free block holds its size at offset 0, the next
// free block at 4 and the previous one at 8; an allocated block keeps only its size at 0.
// The list is kept in address order so that release can merge neighbours and keep it short.
// The free index (store/free_index.hpp) finds blocks in it quickly; every change to the list
// is told to the index at once.
#include "store/heap.hpp"

#include <algorithm>
#include <cstring>

#include "machine/machine.hpp"
#include "store/free_index.hpp"

namespace store::heap {

namespace {

using machine::LinearAddress;

constexpr std::uint32_t next_field = 4, prev_field = 8;  // of a free block; its size is at 0

// The list's words are read and written in place, as for every line read: its blocks lie
// inside the region, which lies inside the memory (attach_region), so no address wraps.
struct FreeList {
  std::uint8_t* bytes;

  std::uint32_t word(LinearAddress a) const {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes + a, sizeof v);
    return v;
  }
  void set_word(LinearAddress a, std::uint32_t v) { std::memcpy(bytes + a, &v, sizeof v); }

  std::uint32_t size(LinearAddress b) const { return word(b); }
  LinearAddress next(LinearAddress b) const { return word(b + next_field); }
  LinearAddress prev(LinearAddress b) const { return word(b + prev_field); }
  void set_size(LinearAddress b, std::uint32_t v) { set_word(b, v); }
  void link(LinearAddress a, LinearAddress b) {
    set_word(a + next_field, b);
    set_word(b + prev_field, a);
  }
  bool is_sentinel(LinearAddress b) const { return size(b) == sentinel_size; }
};

FreeList list_of(const LineStore& s) { return FreeList{s.machine->memory.bytes.data()}; }

// Gives out `request` bytes from the high end of the free block `block` of `size` bytes: the
// free block keeps its place in the list.
LinearAddress cut_high_end(FreeList& list, LinearAddress block, std::uint32_t size, std::uint32_t request) {
  list.set_size(block, size - request);
  list.set_size(block + size - request, request);
  return block + size - request;  // the index's figure for the free block stays a bound
}

// Joins the free block `second`, which begins where `first` ends, into `first`.
void join(LineStore& s, LinearAddress first, LinearAddress second) {
  FreeList list = list_of(s);
  const std::uint32_t second_size = list.size(second);
  const LinearAddress after = list.next(second);
  list.set_size(first, list.size(first) + second_size);
  list.link(first, after);
  index_removed(s, second, after);
  index_grew(s, first);
}

}  // namespace

bool attach_region(LineStore& s, machine::Machine& m, machine::Segment region,
                   std::uint32_t size_bytes) {
  if (size_bytes < header_bytes + 2 * min_block_bytes) return false;
  if (region.linear() + std::uint64_t{size_bytes} > machine::Memory::size) return false;  // blocks never wrap
  s = LineStore{};
  s.machine = &m;
  s.region = region;
  s.base = region.linear();
  s.size_bytes = size_bytes;
  std::fill_n(m.memory.bytes.begin() + s.base, header_bytes, std::uint8_t{0});
  FreeList list = list_of(s);
  const LinearAddress heap = s.base + header_bytes;
  const LinearAddress sentinel = s.base + size_bytes - min_block_bytes;
  list.set_size(sentinel, sentinel_size);
  list.set_word(sentinel + next_field, 0);
  list.set_size(heap, sentinel - heap);
  list.link(s.base, heap);
  list.link(heap, sentinel);
  index_clear(s);
  index_added(s, heap);
  return true;
}

std::uint32_t request_bytes(std::uint32_t wanted_bytes) {
  return std::max(wanted_bytes + block_header_bytes, min_block_bytes);
}

machine::LinearAddress first_fit(LineStore& s, std::uint32_t request) {
  if (s.size_bytes == 0) return 0;
  // The list is in address order: when its first block is large enough, that is the fit (as
  // for every line of a file read into an empty store), without a look at the index.
  const FreeList list = list_of(s);
  const LinearAddress lowest = list.next(s.base);
  if (!list.is_sentinel(lowest) && list.size(lowest) >= request) return lowest;
  return index_first_fit(s, request);
}

machine::LinearAddress cut_from_lowest(LineStore& s, std::uint32_t request) {
  if (s.size_bytes == 0) return 0;
  FreeList list = list_of(s);
  const LinearAddress lowest = list.next(s.base);
  const std::uint32_t size = list.size(lowest);
  if (list.is_sentinel(lowest) || size < request || size - request <= min_block_bytes) return 0;
  return cut_high_end(list, lowest, size, request);
}

machine::LinearAddress take(LineStore& s, machine::LinearAddress block, std::uint32_t request) {
  FreeList list = list_of(s);
  const std::uint32_t size = list.size(block);
  if (size - request > min_block_bytes) return cut_high_end(list, block, size, request);
  const LinearAddress next = list.next(block);
  list.link(list.prev(block), next);
  index_removed(s, block, next);
  return block;
}

machine::LinearAddress allocate(LineStore& s, std::uint32_t wanted_bytes) {
  const std::uint32_t request = request_bytes(wanted_bytes);
  const LinearAddress block = first_fit(s, request);
  return block == 0 ? 0 : take(s, block, request);
}

machine::LinearAddress release(LineStore& s, machine::LinearAddress block) {
  FreeList list = list_of(s);
  const LinearAddress p = index_node_before(s, block);
  const LinearAddress n = list.next(p);
  list.link(p, block);
  list.link(block, n);
  index_added(s, block);
  if (!list.is_sentinel(n) && block + list.size(block) == n) join(s, block, n);
  if (p != s.base && p + list.size(p) == block) {
    join(s, p, block);
    return p;
  }
  return block;
}

std::uint32_t size_after_release(const LineStore& s, machine::LinearAddress block) {
  const FreeList list = list_of(s);
  const LinearAddress p = index_node_before(s, block);
  const LinearAddress n = list.next(p);
  std::uint32_t size = list.size(block);
  if (!list.is_sentinel(n) && block + size == n) size += list.size(n);
  if (p != s.base && p + list.size(p) == block) size += list.size(p);
  return size;
}

std::uint32_t block_size(const LineStore& s, machine::LinearAddress block) {
  return list_of(s).size(block);
}

// The index keeps bounds only: the list tells the largest block exactly (asked for by ^W and
// when a buffer is dimensioned, never per line).
std::uint32_t largest_free_bytes(const LineStore& s) {
  if (s.size_bytes == 0) return 0;
  const FreeList list = list_of(s);
  std::uint32_t largest = 0;
  for (LinearAddress b = list.next(s.base); !list.is_sentinel(b); b = list.next(b))
    largest = std::max(largest, list.size(b));
  return largest;
}

std::vector<FreeBlock> free_blocks(const LineStore& s) {
  std::vector<FreeBlock> blocks;
  if (s.size_bytes == 0) return blocks;
  const FreeList list = list_of(s);
  for (LinearAddress b = list.next(s.base); !list.is_sentinel(b); b = list.next(b))
    blocks.push_back({b, list.size(b)});
  return blocks;
}

}  // namespace store::heap
