// DOS memory manager (48h, 49h, 4Ah) over memory control blocks kept in the machine's memory:
// each block is preceded by one paragraph holding 'M' (or 'Z' for the last block), the owner
// (0 = free) and the size in paragraphs.
#include <vector>

#include "machine/dos.hpp"
#include "machine/dos_setup.hpp"
#include "machine/machine.hpp"

namespace machine::dos {
namespace {

constexpr std::uint8_t middle_block = 'M', last_block = 'Z';

struct Block {
  std::uint16_t mcb = 0;  // segment of the control block; the data start one paragraph on
  std::uint8_t kind = 0;
  std::uint16_t owner = 0;
  std::uint16_t size = 0;  // paragraphs
  std::uint32_t end() const { return std::uint32_t{mcb} + 1 + size; }
  bool free() const { return owner == 0; }
};

Block read_block(const Memory& mem, std::uint16_t mcb) {
  LinearAddress a = Segment{mcb}.linear();
  return Block{mcb, mem.read8(a), mem.read16(a + 1), mem.read16(a + 3)};
}

void write_block(Memory& mem, const Block& b) {
  LinearAddress a = Segment{b.mcb}.linear();
  mem.write8(a, b.kind);
  mem.write16(a + 1, b.owner);
  mem.write16(a + 3, b.size);
}

// A new control block (a split-off part): free, no name.
void write_new_block(Memory& mem, const Block& b) {
  for (LinearAddress i = 0; i < 16; ++i) mem.write8(Segment{b.mcb}.linear() + i, 0);
  write_block(mem, b);
}

// Reads the whole chain, merging neighbouring free blocks on the way as DOS does while it
// scans. memory_blocks_destroyed when a block is not marked or runs past the memory's top.
DosError read_chain(Machine& m, std::vector<Block>& chain) {
  chain.clear();
  std::uint32_t at = m.dos.first_mcb.value;
  while (true) {
    Block b = read_block(m.memory, static_cast<std::uint16_t>(at));
    if ((b.kind != middle_block && b.kind != last_block) || b.end() > m.dos.memory_top)
      return DosError::memory_blocks_destroyed;
    if (!chain.empty() && chain.back().free() && b.free()) {
      Block& prev = chain.back();
      prev.size = static_cast<std::uint16_t>(prev.size + 1 + b.size);
      prev.kind = b.kind;
      write_block(m.memory, prev);
    } else {
      chain.push_back(b);
    }
    if (b.kind == last_block) return DosError::none;
    at = b.end();
  }
}

std::uint16_t largest_free(const std::vector<Block>& chain) {
  std::uint16_t largest = 0;
  for (const Block& b : chain)
    if (b.free() && b.size > largest) largest = b.size;
  return largest;
}

// Cuts `b` to `paragraphs`, the rest becoming a free block after it.
void split(Memory& mem, Block& b, std::uint16_t paragraphs) {
  if (b.size <= paragraphs) return;
  Block rest{static_cast<std::uint16_t>(b.mcb + 1 + paragraphs), b.kind, 0,
             static_cast<std::uint16_t>(b.size - paragraphs - 1)};
  write_new_block(mem, rest);
  b.kind = middle_block;
  b.size = paragraphs;
  write_block(mem, b);
}

// The index of the block whose data start at `segment`; -1 when there is none.
int find_block(const std::vector<Block>& chain, Segment segment) {
  for (std::size_t i = 0; i < chain.size(); ++i)
    if (std::uint32_t{chain[i].mcb} + 1 == segment.value) return static_cast<int>(i);
  return -1;
}

}  // namespace

AllocResult allocate_memory(Machine& m, std::uint16_t paragraphs) {
  std::vector<Block> chain;
  if (DosError e = read_chain(m, chain); e != DosError::none) return {{}, e, 0};
  for (Block& b : chain) {
    if (!b.free() || b.size < paragraphs) continue;
    split(m.memory, b, paragraphs);
    b.owner = m.dos.program_psp.value;
    write_block(m.memory, b);
    return {Segment{static_cast<std::uint16_t>(b.mcb + 1)}, DosError::none, 0};
  }
  return {{}, DosError::insufficient_memory, largest_free(chain)};
}

DosError free_memory(Machine& m, Segment block) {
  std::vector<Block> chain;
  if (DosError e = read_chain(m, chain); e != DosError::none) return e;
  int i = find_block(chain, block);
  if (i < 0) return DosError::invalid_block;
  chain[i].owner = 0;
  write_block(m.memory, chain[i]);
  return read_chain(m, chain);  // merges it with free neighbours
}

AllocResult resize_memory(Machine& m, Segment block, std::uint16_t paragraphs) {
  std::vector<Block> chain;
  if (DosError e = read_chain(m, chain); e != DosError::none) return {{}, e, 0};
  int i = find_block(chain, block);
  if (i < 0) return {{}, DosError::invalid_block, 0};
  Block& b = chain[i];
  bool next_free = i + 1 < static_cast<int>(chain.size()) && chain[i + 1].free();
  std::uint32_t available = b.size + (next_free ? chain[i + 1].size + 1u : 0u);
  // A grow that cannot be met leaves the block as it was and tells the most it could have.
  if (paragraphs > available)
    return {{}, DosError::insufficient_memory, static_cast<std::uint16_t>(available)};
  if (paragraphs > b.size) {  // grow into the free block that follows
    b.size = static_cast<std::uint16_t>(available);
    b.kind = chain[i + 1].kind;
    write_block(m.memory, b);
  }
  split(m.memory, b, paragraphs);
  read_chain(m, chain);  // merges a split-off rest with a free block after it
  return {block, DosError::none, 0};
}

Segment program_segment(const Machine& m) { return m.dos.program_psp; }

std::uint16_t program_needed_paragraphs(const Machine&) {
  return prefix_paragraphs + code_paragraphs + data_paragraphs;
}

}  // namespace machine::dos
