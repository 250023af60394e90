// The line store's allocator over its region: the header, 4-byte block headers, 12-byte
// minimum blocks, and the address-ordered doubly linked free list between a head node of
// size 0 and a sentinel of size FFFFFFFFh. Addresses are linear addresses into machine memory.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/memory.hpp"
#include "store/line_store.hpp"

namespace store::heap {

// Region header: the free-list head node, then 33 string-array and 33 integer-array
// references (4 bytes each, 0 = not dimensioned). Offsets from the region's start.
inline constexpr std::uint32_t string_refs_offset = 12;
inline constexpr std::uint32_t integer_refs_offset = string_refs_offset + 4 * array_count;
inline constexpr std::uint32_t header_bytes = integer_refs_offset + 4 * array_count;
inline constexpr std::uint32_t min_block_bytes = 12;   // also the size of a free-list node
inline constexpr std::uint32_t block_header_bytes = 4;  // total block size, header included
inline constexpr std::uint32_t sentinel_size = 0xFFFFFFFFu;  // the size field of the end node

// Takes `size_bytes` from `region` as the store's region and lays it out: header with null
// references, the rest one free block before the end sentinel. False (nothing attached) when
// the region cannot hold the header, one minimum block and the sentinel.
bool attach_region(LineStore& s, machine::Machine& m, machine::Segment region,
                   std::uint32_t size_bytes);

// The block (header included) that `wanted_bytes` of data take: at least 12 bytes.
std::uint32_t request_bytes(std::uint32_t wanted_bytes);
// The first free block in address order of at least `request` bytes, or 0.
machine::LinearAddress first_fit(LineStore& s, std::uint32_t request);
// Gives out `request` bytes of the free block `block` (which holds at least that): cut from
// its high end when more than 12 bytes would remain, else the whole block. Returns the
// allocated block's address; its data begins 4 bytes on.
machine::LinearAddress take(LineStore& s, machine::LinearAddress block, std::uint32_t request);
// first_fit and take at once in their commonest case, that of every line of a file read
// into an empty store: when the lowest free block holds `request` bytes and more than a
// minimum block besides, they are cut from its high end and the new block returned; else 0,
// and nothing has changed.
machine::LinearAddress cut_from_lowest(LineStore& s, std::uint32_t request);
// first_fit and take for `wanted_bytes` of data; 0 when no free block is large enough.
machine::LinearAddress allocate(LineStore& s, std::uint32_t wanted_bytes);

// Returns a block to the free list, merging it with free neighbours; the free block that now
// holds it.
machine::LinearAddress release(LineStore& s, machine::LinearAddress block);
// The size of the free block that releasing `block` would make, neighbours merged.
std::uint32_t size_after_release(const LineStore& s, machine::LinearAddress block);
std::uint32_t block_size(const LineStore& s, machine::LinearAddress block);
// Largest free block in bytes (0 without a region).
std::uint32_t largest_free_bytes(const LineStore& s);

struct FreeBlock {
  machine::LinearAddress address;
  std::uint32_t size_bytes;
  bool operator==(const FreeBlock&) const = default;
};
// The free list in its order, head and sentinel left out (for checks and diagnostics).
std::vector<FreeBlock> free_blocks(const LineStore& s);

}  // namespace store::heap
