// Taking the line store's region from the DOS memory manager.
#include <gtest/gtest.h>

#include <memory>

#include "machine/dos.hpp"
#include "machine/machine.hpp"
#include "store/line_store.hpp"

namespace {

// The empty second argument attaches no terminal, clock or printer.
std::unique_ptr<machine::Machine> machine_with(std::uint32_t memory_kb) {
  machine::MachineConfig config;
  config.memory_kb = memory_kb;
  return machine::make_machine(config, {});
}

TEST(StoreRegion, TakesTheLargestBlockDosHasAndGivesItBack) {
  for (std::uint32_t kb : {640u, 160u}) {
    auto m = machine_with(kb);
    store::LineStore s;
    ASSERT_EQ(store::store_init(s, *m, 65535), 0) << kb;
    // Nothing is left for anyone else, and the heap is the region less header and sentinel.
    EXPECT_EQ(machine::dos::allocate_memory(*m, 1).error, machine::DosError::insufficient_memory);
    // The division rounds down to whole paragraphs; the 288 bytes taken off are exactly 18 of
    // them.
    EXPECT_EQ(store::store_largest_free(s), (s.size_bytes - 276 - 12) / 16) << kb;
    store::store_dim_strings(s, 0, 100);
    store::store_put_string(s, 0, 100, "text");
    EXPECT_EQ(store::store_get_string(s, 0, 100), "text");

    EXPECT_EQ(store::store_release(s), 0);
    EXPECT_EQ(s.size_bytes, 0u);
    // The same request that failed while the store held the region now succeeds, so the memory
    // went back to DOS and was not merely forgotten by the store.
    EXPECT_EQ(machine::dos::allocate_memory(*m, 1).error, machine::DosError::none) << kb;
  }
}

TEST(StoreRegion, NoRegionWhenTheProgramCannotKeepItsDataArea) {
  auto m = machine_with(128);
  store::LineStore s;
  // A failed init reports -1 and leaves the store without a region, which is why the largest free
  // block reads 0.
  EXPECT_EQ(store::store_init(s, *m, 65535), -1);
  EXPECT_EQ(store::store_largest_free(s), 0);
}

TEST(StoreRegion, SmallRequestsAreRaisedTo16KiB) {
  auto m = machine_with(640);
  store::LineStore s;
  ASSERT_EQ(store::store_init(s, *m, 10), 0);
  EXPECT_EQ(s.size_bytes, 1024u * 16);
}

}  // namespace
