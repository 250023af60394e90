// The line store's allocator over its region: the header, 4-byte block headers, 12-byte
// minimum blocks, and the address-ordered doubly linked free list between a head node of
// size 0 and a sentinel of size FFFFFFFFh. Addresses are linear addresses into machine memory.
#pragma once

#include <cstdint>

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

// Takes `size_bytes` from `region` as the store's region and lays it out: header with null
// references, the rest one free block before the end sentinel. False (nothing attached) when
// the region cannot hold the header, one minimum block and the sentinel.
bool attach_region(LineStore& s, machine::Machine& m, machine::Segment region,
                   std::uint32_t size_bytes);

// First fit for `wanted_bytes` of data (plus header, at least 12 in all). Returns the block's
// address (its data begins 4 bytes on), or 0 when no free block is large enough.
machine::LinearAddress allocate(LineStore& s, std::uint32_t wanted_bytes);
// Returns a block to the free list, merging it with free neighbours.
void release(LineStore& s, machine::LinearAddress block);
// Largest free block in bytes (0 without a region).
std::uint32_t largest_free_bytes(const LineStore& s);
// Whether `wanted_bytes` would fit after releasing `block` (its merge with free neighbours
// counted), decided without changing anything.
bool fits_after_release(const LineStore& s, machine::LinearAddress block,
                        std::uint32_t wanted_bytes);

}  // namespace store::heap
