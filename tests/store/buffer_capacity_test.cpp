/*
 * Checks how many lines an edit buffer is given for the free memory at hand, first as plain
 * arithmetic over a table of sizes, then on a primary buffer opened over a bare editor's store.
 */
#include <gtest/gtest.h>

#include "core/run_error.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"
#include "tests/store/bare_editor.hpp"

namespace {

TEST(BufferCapacity, FollowsTheLargestFreeBlock) {
  struct Case {
    std::uint16_t paragraphs;
    int factor_percent;
    int lines;
  };
  // The expected counts are bytes times percent over 400, rounded to nearest and capped at 9999:
  // 10000 paragraphs are 160,000 bytes, so 9% gives 3600 and 8% gives 3200.
  const Case cases[] = {
      {4096, 9, 1475},   // 65,536 bytes: 1474.56 rounds up
      {12500, 9, 4500},  // 200,000 bytes
      {18750, 9, 6750},  // 300,000 bytes
      {27775, 9, 9999},  // 444,400 bytes: 9999.0 exactly
      {27772, 9, 9998},  // 9997.92
      {31250, 9, 9999},  // 500,000 bytes: capped
      {10000, 9, 3600},
      {10000, 8, 3200},
      {32000, 9, 9999},
      {32000, 8, 9999},
      {40000, 9, 9999},  // above 7FFFh: unsigned, not negative
      {40000, 8, 9999},
      {65535, 8, 9999},
      {18, 9, 6},        // 6.48 rounds down
      {0, 9, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(store::capacity_lines(c.paragraphs, c.factor_percent), c.lines)
        << c.paragraphs << " paragraphs, " << c.factor_percent << "%";
}

TEST(BufferCapacity, OpeningThePrimaryBufferSizesItsArraysAndMap) {
  store_testing::BareEditor bare(100000);
  core::Editor& e = bare.editor;
  // Read before opening, because the arrays the buffer opens with are taken from this same store.
  const int expected = store::capacity_lines(store::store_largest_free(e.store), 9);
  store::open_primary_buffer(e);
  EXPECT_EQ(e.buffers[0].max_lines, expected);
  EXPECT_EQ(e.line_map.size(), static_cast<std::size_t>(expected) + 1);
  store::store_put_string(e.store, 0, expected, "last slot");
  store::store_put_integer(e.store, 2, expected, 1);
  EXPECT_THROW(store::store_get_string(e.store, 0, expected + 1), core::RunError);
  EXPECT_THROW(store::store_get_integer(e.store, 2, expected + 1), core::RunError);
}

}  // namespace
