/*
 * Checks the DOS memory services, which allocate, resize and free blocks counted in 16-byte
 * paragraphs, and the layout those blocks start from. The program at first owns all conventional
 * memory, so the tests that need free space shrink its block first. One paragraph of control block
 * stands before each block, which explains the extra ones in the expected sizes and segments. The
 * last two tests build their own machines to check the top of memory and the command tail in the
 * program's prefix.
 */
#include <gtest/gtest.h>

#include "tests/machine/dos_fixture.hpp"

namespace {

using machine::DosError;
using machine::Segment;
namespace dos = machine::dos;

struct MemoryTest : ::testing::Test {
  // Declared before the machine, so that the directory exists when drive C: is set up on it and is
  // removed only after the machine is gone.
  dos_testing::TempDir root;
  std::unique_ptr<machine::Machine> m = dos_testing::dos_machine(root.path());

  // Shrinks the program's block as the editor does at start; returns the largest block then.
  std::uint16_t shrink_program() {
    auto shrunk =
        dos::resize_memory(*m, dos::program_segment(*m), dos::program_needed_paragraphs(*m));
    EXPECT_EQ(shrunk.error, DosError::none);
    // More than any layout can have free, so the request must fail; the failure is what carries
    // the size of the largest free block.
    auto probe = dos::allocate_memory(*m, 0xFFFF);
    EXPECT_EQ(probe.error, DosError::insufficient_memory);
    return probe.largest_paragraphs;
  }
};

TEST_F(MemoryTest, ProgramOwnsAllMemoryUntilItShrinks) {
  auto probe = dos::allocate_memory(*m, 0xFFFF);
  EXPECT_EQ(probe.error, DosError::insufficient_memory);
  EXPECT_EQ(probe.largest_paragraphs, 0);
  std::uint16_t largest = shrink_program();
  EXPECT_GT(largest * 16u, 444400u);  // room for 9999 lines in the primary buffer
  std::uint32_t block_end = dos::program_segment(*m).value + dos::program_needed_paragraphs(*m);
  EXPECT_EQ(largest, 0xA000u - block_end - 1);  // all the rest of 640 KiB but one control block
}

TEST_F(MemoryTest, ExactFitTakesTheWholeBlock) {
  std::uint16_t largest = shrink_program();
  // An exact fit leaves no remainder to make a free block of, so the next request, for a single
  // paragraph, finds nothing.
  auto block = dos::allocate_memory(*m, largest);
  ASSERT_EQ(block.error, DosError::none);
  auto more = dos::allocate_memory(*m, 1);
  EXPECT_EQ(more.error, DosError::insufficient_memory);
  EXPECT_EQ(more.largest_paragraphs, 0);
  EXPECT_EQ(dos::free_memory(*m, block.segment), DosError::none);
  EXPECT_EQ(dos::allocate_memory(*m, 0xFFFF).largest_paragraphs, largest);
}

TEST_F(MemoryTest, FreedNeighboursMerge) {
  std::uint16_t largest = shrink_program();
  auto a = dos::allocate_memory(*m, 100);
  auto b = dos::allocate_memory(*m, 200);
  auto c = dos::allocate_memory(*m, 300);
  ASSERT_EQ(c.error, DosError::none);
  EXPECT_EQ(b.segment.value, a.segment.value + 101);
  // The upper block is freed before the lower one, so the space of a has to join with the free
  // space above it: 100 + 1 + 200 gives the 301 paragraphs asked for next.
  EXPECT_EQ(dos::free_memory(*m, b.segment), DosError::none);
  EXPECT_EQ(dos::free_memory(*m, a.segment), DosError::none);
  auto ab = dos::allocate_memory(*m, 301);  // both blocks and the control block between them
  EXPECT_EQ(ab.error, DosError::none);
  EXPECT_EQ(ab.segment.value, a.segment.value);
  EXPECT_EQ(dos::free_memory(*m, ab.segment), DosError::none);
  EXPECT_EQ(dos::free_memory(*m, c.segment), DosError::none);
  EXPECT_EQ(dos::allocate_memory(*m, 0xFFFF).largest_paragraphs, largest);
}

TEST_F(MemoryTest, ResizeGrowsIntoFreeSpaceAndReportsTheLargestSize) {
  shrink_program();
  auto a = dos::allocate_memory(*m, 100);
  auto b = dos::allocate_memory(*m, 100);
  auto c = dos::allocate_memory(*m, 100);
  ASSERT_EQ(dos::free_memory(*m, b.segment), DosError::none);
  EXPECT_EQ(dos::resize_memory(*m, a.segment, 150).error, DosError::none);
  auto too_big = dos::resize_memory(*m, a.segment, 202);
  EXPECT_EQ(too_big.error, DosError::insufficient_memory);
  EXPECT_EQ(too_big.largest_paragraphs, 201);  // 100 + 100 and the control block of b
  EXPECT_EQ(dos::resize_memory(*m, a.segment, 201).error, DosError::none);
  // At 201 paragraphs a reaches up to the control block of c, so even one paragraph has to come
  // from beyond c.
  EXPECT_EQ(dos::allocate_memory(*m, 1).segment.value > c.segment.value, true);
  EXPECT_EQ(dos::resize_memory(*m, a.segment, 10).error, DosError::none);
  // Shrinking from 201 to 10 paragraphs gives back 191; one becomes the new control block, so 190
  // fit, starting at a + 10 + 1.
  auto reused = dos::allocate_memory(*m, 190);  // the space the shrink gave back
  EXPECT_EQ(reused.segment.value, a.segment.value + 11);
}

TEST_F(MemoryTest, BadBlocksAndBrokenChains) {
  shrink_program();
  auto a = dos::allocate_memory(*m, 100);
  EXPECT_EQ(dos::free_memory(*m, Segment{static_cast<std::uint16_t>(a.segment.value + 1)}),
            DosError::invalid_block);
  EXPECT_EQ(dos::resize_memory(*m, Segment{0x1234}, 1).error, DosError::invalid_block);
  // The control block lies one paragraph below the block's segment. Clearing its first byte, the
  // signature, breaks the chain, and then even freeing a, a good segment until now, reports the
  // damage.
  m->memory.write8(Segment{static_cast<std::uint16_t>(a.segment.value - 1)}.linear(), 0);
  EXPECT_EQ(dos::allocate_memory(*m, 1).error, DosError::memory_blocks_destroyed);
  EXPECT_EQ(dos::free_memory(*m, a.segment), DosError::memory_blocks_destroyed);
}

// A KiB is 64 paragraphs, so 640 KiB end at 0xA000 and 256 KiB at 0x4000. 1024 KiB would end at
// 0x10000 and are cut to a limit that depends on the machine kind and, on the PC, on mono.
TEST(MemoryLayout, ConventionalMemoryStopsBelowVideoMemory) {
  struct Case {
    machine::MachineKind kind;
    bool mono;
    std::uint32_t memory_kb;
    std::uint16_t top;  // paragraphs
  };
  // kind, mono, configured KiB, top of conventional memory
  constexpr Case cases[] = {
      {machine::MachineKind::pc, false, 640, 0xA000},
      {machine::MachineKind::pc, false, 1024, 0xB800},
      {machine::MachineKind::pc, true, 1024, 0xB000},
      {machine::MachineKind::int49, false, 1024, 0xDE00},
      {machine::MachineKind::pc, false, 256, 0x4000},
  };
  dos_testing::TempDir root;
  for (const Case& c : cases) {
    machine::MachineConfig config;
    config.kind = c.kind;
    config.mono = c.mono;
    config.memory_kb = c.memory_kb;
    auto m = dos_testing::dos_machine(root.path(), {}, config);
    // The word at offset 2 of the prefix is the segment just past the program's memory, read here
    // before the block shrinks.
    EXPECT_EQ(m->memory.read16(dos::program_segment(*m).linear() + 2), c.top) << c.memory_kb;
    dos::resize_memory(*m, dos::program_segment(*m), dos::program_needed_paragraphs(*m));
    std::uint32_t block_end = dos::program_segment(*m).value + dos::program_needed_paragraphs(*m);
    EXPECT_EQ(dos::allocate_memory(*m, 0xFFFF).largest_paragraphs, c.top - block_end - 1)
        << c.memory_kb;
  }
}

TEST(CommandTail, StandsInThePrefixAsTyped) {
  dos_testing::TempDir root;
  machine::MachineConfig config;
  config.command_tail = "readme.txt";
  auto m = dos_testing::dos_machine(root.path(), {}, config);
  EXPECT_EQ(dos::command_tail(*m), " readme.txt");
  machine::LinearAddress psp = dos::program_segment(*m).linear();
  // The length byte counts the leading blank but not the closing carriage return: 1 + 10
  // characters give 11, and the return stands right after them.
  EXPECT_EQ(m->memory.read8(psp + 0x80), 11);
  EXPECT_EQ(m->memory.read8(psp + 0x81 + 11), '\r');
  EXPECT_EQ(dos::command_tail(*dos_testing::dos_machine(root.path())), "");
}

}  // namespace
