// First-fit allocator of the line store. A free block holds its size at offset 0, the next
// free block at 4 and the previous one at 8; an allocated block keeps only its size at 0.
// The list is kept in address order so that release can merge neighbours and keep it short.
#include "store/heap.hpp"

#include <algorithm>

#include "machine/machine.hpp"

namespace store::heap {

namespace {

using machine::LinearAddress;
using machine::Memory;

constexpr std::uint32_t sentinel_size = 0xFFFFFFFFu;

struct FreeList {
  Memory& memory;
  LinearAddress head;

  std::uint32_t size(LinearAddress b) const { return memory.read32(b); }
  LinearAddress next(LinearAddress b) const { return memory.read32(b + 4); }
  LinearAddress prev(LinearAddress b) const { return memory.read32(b + 8); }
  void set_size(LinearAddress b, std::uint32_t v) { memory.write32(b, v); }
  void link(LinearAddress a, LinearAddress b) {
    memory.write32(a + 4, b);
    memory.write32(b + 8, a);
  }
  bool is_sentinel(LinearAddress b) const { return size(b) == sentinel_size; }
  // The last free node below `block` (the head when there is none).
  LinearAddress node_before(LinearAddress block) const {
    LinearAddress p = head;
    for (LinearAddress n = next(p); !is_sentinel(n) && n < block; n = next(n)) p = n;
    return p;
  }
};

FreeList list_of(const LineStore& s) { return FreeList{s.machine->memory, s.base}; }

std::uint32_t request_bytes(std::uint32_t wanted_bytes) {
  return std::max(wanted_bytes + block_header_bytes, min_block_bytes);
}

}  // namespace

bool attach_region(LineStore& s, machine::Machine& m, machine::Segment region,
                   std::uint32_t size_bytes) {
  if (size_bytes < header_bytes + 2 * min_block_bytes) return false;
  s.machine = &m;
  s.region = region;
  s.base = region.linear();
  s.size_bytes = size_bytes;
  std::fill_n(m.memory.bytes.begin() + s.base, header_bytes, std::uint8_t{0});
  FreeList list = list_of(s);
  const LinearAddress heap = s.base + header_bytes;
  const LinearAddress sentinel = s.base + size_bytes - min_block_bytes;
  list.set_size(sentinel, sentinel_size);
  list.memory.write32(sentinel + 4, 0);
  list.set_size(heap, sentinel - heap);
  list.link(s.base, heap);
  list.link(heap, sentinel);
  return true;
}

machine::LinearAddress allocate(LineStore& s, std::uint32_t wanted_bytes) {
  if (s.size_bytes == 0) return 0;
  FreeList list = list_of(s);
  const std::uint32_t request = request_bytes(wanted_bytes);
  for (LinearAddress b = list.next(list.head); !list.is_sentinel(b); b = list.next(b)) {
    const std::uint32_t size = list.size(b);
    if (size < request) continue;
    if (size - request > min_block_bytes) {
      // Cut from the high end: the free block keeps its place in the list.
      list.set_size(b, size - request);
      list.set_size(b + size - request, request);
      return b + size - request;
    }
    list.link(list.prev(b), list.next(b));
    return b;
  }
  return 0;
}

void release(LineStore& s, machine::LinearAddress block) {
  FreeList list = list_of(s);
  const LinearAddress p = list.node_before(block);
  const LinearAddress n = list.next(p);
  list.link(p, block);
  list.link(block, n);
  if (!list.is_sentinel(n) && block + list.size(block) == n) {
    list.set_size(block, list.size(block) + list.size(n));
    list.link(block, list.next(n));
  }
  if (p != list.head && p + list.size(p) == block) {
    list.set_size(p, list.size(p) + list.size(block));
    list.link(p, list.next(block));
  }
}

std::uint32_t largest_free_bytes(const LineStore& s) {
  if (s.size_bytes == 0) return 0;
  const FreeList list = list_of(s);
  std::uint32_t largest = 0;
  for (LinearAddress b = list.next(list.head); !list.is_sentinel(b); b = list.next(b))
    largest = std::max(largest, list.size(b));
  return largest;
}

bool fits_after_release(const LineStore& s, machine::LinearAddress block,
                        std::uint32_t wanted_bytes) {
  const FreeList list = list_of(s);
  const std::uint32_t request = request_bytes(wanted_bytes);
  std::uint32_t merged = list.size(block);
  LinearAddress before = list.head;
  for (LinearAddress b = list.next(list.head); !list.is_sentinel(b); b = list.next(b)) {
    if (list.size(b) >= request) return true;
    if (b < block) before = b;
    if (b == block + list.size(block)) merged += list.size(b);
  }
  if (before != list.head && before + list.size(before) == block) merged += list.size(before);
  return merged >= request;
}

}  // namespace store::heap
