// First-fit allocator of the line store. A free block holds its size at offset 0, the next
// free block at 4 and the previous one at 8; an allocated block keeps only its size at 0.
// The list is kept in address order so that release can merge neighbours and keep it short.
// The fit hints of LineStore let a walk start past blocks known to be too small; they change
// nothing about which block is chosen.
#include "store/heap.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "machine/machine.hpp"

namespace store::heap {

namespace {

using machine::LinearAddress;
using machine::Memory;

constexpr std::uint32_t sentinel_size = 0xFFFFFFFFu;
static_assert(std::endian::native == std::endian::little, "free-list words are read directly");

// Size classes of the fit hints, in bytes: fit_hints[k] has every free block below it smaller
// than hint_classes[k]. Steps of 4 up to 256 bytes, where line texts are common, then doubling.
constexpr std::size_t fine_classes = (256 - 12) / 4 + 1;
constexpr std::array<std::uint32_t, fit_hint_count> hint_classes = [] {
  std::array<std::uint32_t, fit_hint_count> classes{};
  for (std::size_t k = 0; k < fit_hint_count; ++k)
    classes[k] = k < fine_classes ? 12 + 4 * static_cast<std::uint32_t>(k)
                                  : 256u << (k - fine_classes + 1);
  return classes;
}();
static_assert(hint_classes.back() == 32768);

// The largest class not above `request`.
std::size_t hint_class_of(std::uint32_t request) {
  std::size_t k = 0;
  while (k + 1 < hint_classes.size() && hint_classes[k + 1] <= request) ++k;
  return k;
}

struct FreeList {
  Memory& memory;
  LinearAddress head;

  // Nodes lie inside the region, so the walks read the words directly (little-endian host).
  std::uint32_t word(LinearAddress a) const {
    std::uint32_t v;
    std::memcpy(&v, memory.bytes.data() + a, sizeof v);
    return v;
  }
  std::uint32_t size(LinearAddress b) const { return word(b); }
  LinearAddress next(LinearAddress b) const { return word(b + 4); }
  LinearAddress prev(LinearAddress b) const { return memory.read32(b + 8); }
  void set_size(LinearAddress b, std::uint32_t v) { memory.write32(b, v); }
  void link(LinearAddress a, LinearAddress b) {
    memory.write32(a + 4, b);
    memory.write32(b + 8, a);
  }
  bool is_sentinel(LinearAddress b) const { return size(b) == sentinel_size; }
  // The last free node below `block`, searched from `from` (a node below it, or the head).
  LinearAddress node_before(LinearAddress block, LinearAddress from) const {
    LinearAddress p = from;
    for (LinearAddress n = next(p); !is_sentinel(n) && n < block; n = next(n)) p = n;
    return p;
  }
};

FreeList list_of(const LineStore& s) { return FreeList{s.machine->memory, s.base}; }

// The walk that release needs may start at a hint below the block: the highest one.
LinearAddress walk_start(const LineStore& s, LinearAddress block) {
  LinearAddress start = s.base;
  for (LinearAddress hint : s.fit_hints)
    if (hint < block && hint > start) start = hint;
  return start;
}

}  // namespace

bool attach_region(LineStore& s, machine::Machine& m, machine::Segment region,
                   std::uint32_t size_bytes) {
  if (size_bytes < header_bytes + 2 * min_block_bytes) return false;
  s = LineStore{&m, region, region.linear(), size_bytes};
  std::fill_n(m.memory.bytes.begin() + s.base, header_bytes, std::uint8_t{0});
  FreeList list = list_of(s);
  const LinearAddress heap = s.base + header_bytes;
  const LinearAddress sentinel = s.base + size_bytes - min_block_bytes;
  list.set_size(sentinel, sentinel_size);
  list.memory.write32(sentinel + 4, 0);
  list.set_size(heap, sentinel - heap);
  list.link(s.base, heap);
  list.link(heap, sentinel);
  s.fit_hints.fill(heap);
  return true;
}

std::uint32_t request_bytes(std::uint32_t wanted_bytes) {
  return std::max(wanted_bytes + block_header_bytes, min_block_bytes);
}

machine::LinearAddress first_fit(LineStore& s, std::uint32_t request) {
  if (s.size_bytes == 0) return 0;
  const FreeList list = list_of(s);
  const std::size_t k = hint_class_of(request);
  LinearAddress b = s.fit_hints[k];
  LinearAddress first_of_class = 0;  // the first block walked that is not below the class
  while (!list.is_sentinel(b) && list.size(b) < request) {
    if (first_of_class == 0 && list.size(b) >= hint_classes[k]) first_of_class = b;
    b = list.next(b);
  }
  s.fit_hints[k] = first_of_class != 0 ? first_of_class : b;
  return list.is_sentinel(b) ? 0 : b;
}

machine::LinearAddress take(LineStore& s, machine::LinearAddress block, std::uint32_t request) {
  FreeList list = list_of(s);
  const std::uint32_t size = list.size(block);
  if (size - request > min_block_bytes) {
    // Cut from the high end: the free block keeps its place in the list.
    list.set_size(block, size - request);
    list.set_size(block + size - request, request);
    return block + size - request;
  }
  for (LinearAddress& hint : s.fit_hints)
    if (hint == block) hint = list.next(block);
  list.link(list.prev(block), list.next(block));
  return block;
}

machine::LinearAddress allocate(LineStore& s, std::uint32_t wanted_bytes) {
  const std::uint32_t request = request_bytes(wanted_bytes);
  const LinearAddress block = first_fit(s, request);
  return block == 0 ? 0 : take(s, block, request);
}

machine::LinearAddress release(LineStore& s, machine::LinearAddress block) {
  FreeList list = list_of(s);
  const LinearAddress p = list.node_before(block, walk_start(s, block));
  const LinearAddress n = list.next(p);
  list.link(p, block);
  list.link(block, n);
  LinearAddress merged = block;
  if (!list.is_sentinel(n) && block + list.size(block) == n) {
    list.set_size(block, list.size(block) + list.size(n));
    list.link(block, list.next(n));
  }
  if (p != list.head && p + list.size(p) == block) {
    list.set_size(p, list.size(p) + list.size(block));
    list.link(p, list.next(block));
    merged = p;
  }
  // A hint absorbed by the merge, or passed by a block now large enough, moves down to it.
  const LinearAddress merged_end = merged + list.size(merged);
  for (std::size_t k = 0; k < hint_classes.size(); ++k) {
    LinearAddress& hint = s.fit_hints[k];
    if (merged < hint && (hint < merged_end || list.size(merged) >= hint_classes[k]))
      hint = merged;
  }
  return merged;
}

std::uint32_t size_after_release(const LineStore& s, machine::LinearAddress block) {
  const FreeList list = list_of(s);
  const LinearAddress p = list.node_before(block, walk_start(s, block));
  const LinearAddress n = list.next(p);
  std::uint32_t size = list.size(block);
  if (!list.is_sentinel(n) && block + size == n) size += list.size(n);
  if (p != list.head && p + list.size(p) == block) size += list.size(p);
  return size;
}

std::uint32_t block_size(const LineStore& s, machine::LinearAddress block) {
  return s.machine->memory.read32(block);
}

std::uint32_t largest_free_bytes(const LineStore& s) {
  if (s.size_bytes == 0) return 0;
  const FreeList list = list_of(s);
  std::uint32_t largest = 0;
  for (LinearAddress b = list.next(list.head); !list.is_sentinel(b); b = list.next(b))
    largest = std::max(largest, list.size(b));
  return largest;
}

std::vector<FreeBlock> free_blocks(const LineStore& s) {
  std::vector<FreeBlock> blocks;
  if (s.size_bytes == 0) return blocks;
  const FreeList list = list_of(s);
  for (LinearAddress b = list.next(list.head); !list.is_sentinel(b); b = list.next(b))
    blocks.push_back({b, list.size(b)});
  return blocks;
}

}  // namespace store::heap
