// The line store on a region laid out by hand in a bare machine's memory.
#include "store/line_store.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/run_error.hpp"
#include "machine/machine.hpp"
#include "store/heap.hpp"

namespace {

using store::LineStore;

// The code of the run-time error `f` raises, or "" when it returns.
template <typename F>
std::string error_of(F&& f) {
  try {
    f();
  } catch (const core::RunError& error) {
    return error.code;
  }
  return "";
}

class LineStoreTest : public ::testing::Test {
 protected:
  // A region of `size_bytes` at segment 2000h (linear 20000h), canaries around it.
  void attach(std::uint32_t size_bytes) {
    region_end = 0x20000 + size_bytes;
    machine->memory.write32(0x20000 - 4, canary);
    machine->memory.write32(region_end, canary);
    ASSERT_TRUE(store::heap::attach_region(s, *machine, machine::Segment{0x2000}, size_bytes));
  }
  void TearDown() override {
    if (region_end == 0) return;
    EXPECT_EQ(machine->memory.read32(0x20000 - 4), canary);
    EXPECT_EQ(machine->memory.read32(region_end), canary);
  }
  std::uint32_t free_bytes() const { return store::heap::largest_free_bytes(s); }

  static constexpr std::uint32_t canary = 0xC0FFEE11;
  std::unique_ptr<machine::Machine> machine = std::make_unique<machine::Machine>();
  LineStore s;
  std::uint32_t region_end = 0;
};

TEST_F(LineStoreTest, StringsRoundTripAndStartEmpty) {
  attach(4096);
  store::store_dim_strings(s, 0, 10);
  EXPECT_EQ(store::store_get_string(s, 0, 0), "");
  EXPECT_EQ(store::store_get_string(s, 0, 10), "");
  const std::string bytes("\x00\xff" "abc\x1a", 6);
  store::store_put_string(s, 0, 10, bytes);
  store::store_put_string(s, 0, 3, "x");
  EXPECT_EQ(store::store_get_string(s, 0, 10), bytes);
  EXPECT_EQ(store::store_get_string(s, 0, 3), "x");
  store::store_put_string(s, 0, 3, "");
  EXPECT_EQ(store::store_get_string(s, 0, 3), "");

  const std::string long_text(300, 'q');  // length with a high byte
  store::store_put_string(s, 0, 4, long_text);
  EXPECT_EQ(store::store_get_string(s, 0, 4), long_text);
}

// Each length is copied whole and alone: the neighbours' texts stay as they were.
TEST_F(LineStoreTest, TextsOfEveryLengthRoundTrip) {
  attach(160000);
  constexpr int longest = 400;
  store::store_dim_strings(s, 0, longest);
  auto text_of = [](int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(length * 7 + i * 13);
    return text;
  };
  for (int length = 0; length <= longest; ++length) store::store_put_string(s, 0, length, text_of(length));
  for (int length = 0; length <= longest; ++length) ASSERT_EQ(store::store_get_string(s, 0, length), text_of(length)) << length;
}

TEST_F(LineStoreTest, BlockSizesFollowTheTextLength) {
  attach(4096);
  store::store_dim_strings(s, 0, 3);
  struct Case {
    std::string text;
    std::uint32_t heap_bytes;  // taken from the one large free block
  };
  const Case cases[] = {{"a", 12}, {"1234567", 13}, {"123456", 12}, {std::string(20, 'z'), 26}};
  for (const Case& c : cases) {
    const std::uint32_t before = free_bytes();
    store::store_put_string(s, 0, 1, c.text);
    EXPECT_EQ(before - free_bytes(), c.heap_bytes) << c.text;
    store::store_put_string(s, 0, 1, "");
    EXPECT_EQ(free_bytes(), before) << c.text;
  }
}

TEST_F(LineStoreTest, IntegersStartAtZeroAndKeepSign) {
  attach(4096);
  store::store_dim_integers(s, 32, 5);
  EXPECT_EQ(store::store_get_integer(s, 32, 5), 0);
  store::store_put_integer(s, 32, 5, -2);
  store::store_put_integer(s, 32, 0, 32767);
  EXPECT_EQ(store::store_get_integer(s, 32, 5), -2);
  EXPECT_EQ(store::store_get_integer(s, 32, 0), 32767);
}

TEST_F(LineStoreTest, ArrayNumberAndBoundErrors) {
  attach(4096);
  store::store_dim_strings(s, 0, 4);
  store::store_dim_integers(s, 2, 4);
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* code;
  };
  const Case cases[] = {
      {"index at bound", [&] { store::store_put_string(s, 0, 4, "a"); }, ""},
      {"bound + 1", [&] { store::store_get_string(s, 0, 5); }, "AB"},
      {"negative index", [&] { store::store_put_integer(s, 2, -1, 1); }, "AB"},
      {"array 33", [&] { store::store_get_string(s, 33, 0); }, "AM"},
      {"negative array", [&] { store::store_get_integer(s, -1, 0); }, "AM"},
      {"dim array 33", [&] { store::store_dim_strings(s, 33, 1); }, "AM"},
      {"never dimensioned", [&] { store::store_get_integer(s, 3, 0); }, "AM"},
      {"strings of an integer array", [&] { store::store_get_string(s, 2, 0); }, "AM"},
      {"integers of a string array", [&] { store::store_put_integer(s, 0, 0, 1); }, "AM"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.call), c.code) << c.what;
}

TEST_F(LineStoreTest, ReleasedNeighboursMergeBack) {
  attach(8192);
  store::store_dim_strings(s, 0, 40);
  const std::uint16_t before = store::store_largest_free(s);
  const std::uint32_t before_bytes = free_bytes();
  for (int k = 1; k <= 40; ++k) store::store_put_string(s, 0, k, std::string(k, 'a'));
  // Release in an order that leaves holes on both sides before they join.
  for (int k = 1; k <= 40; k += 2) store::store_put_string(s, 0, k, "");
  for (int k = 40; k >= 2; k -= 2) store::store_put_string(s, 0, k, "");
  EXPECT_EQ(free_bytes(), before_bytes);
  EXPECT_EQ(store::store_largest_free(s), before);
}

TEST_F(LineStoreTest, FirstFitAndExactRemainders) {
  attach(1024);
  store::store_dim_strings(s, 0, 7);
  // Pieces are cut from the high end, so element 1 lies highest and element 4 lowest.
  store::store_put_string(s, 0, 1, std::string(30, 'a'));  // 36 bytes
  store::store_put_string(s, 0, 2, "keep");                 // 12 bytes
  store::store_put_string(s, 0, 3, std::string(30, 'c'));  // 36 bytes
  store::store_put_string(s, 0, 4, "x");                    // 12 bytes
  // The rest of the heap exactly: the whole free block is given out.
  store::store_put_string(s, 0, 5, std::string(free_bytes() - 6, 'f'));
  EXPECT_EQ(free_bytes(), 0u);

  store::store_put_string(s, 0, 1, "");
  store::store_put_string(s, 0, 3, "");
  // 18 characters take 24 bytes of a 36-byte hole: a remainder of 12 is not cut off.
  store::store_put_string(s, 0, 6, std::string(18, 'e'));
  store::store_put_string(s, 0, 7, "z");  // so it has to come from the upper hole
  EXPECT_EQ(free_bytes(), 24u);
  store::store_put_string(s, 0, 7, "");
  store::store_put_string(s, 0, 6, "");
  // 17 characters take 23 bytes: the lower hole (element 3's) keeps 13.
  store::store_put_string(s, 0, 6, std::string(17, 'e'));
  EXPECT_EQ(free_bytes(), 36u);
  store::store_put_string(s, 0, 2, "");  // joins the hole above it
  EXPECT_EQ(free_bytes(), 48u);
  store::store_put_string(s, 0, 6, "");  // joins the rest of the lower hole and the one above
  EXPECT_EQ(free_bytes(), 13u + 23u + 48u);
  EXPECT_EQ(store::store_get_string(s, 0, 4), "x");
}

// The same puts one by one and through StringPuts leave the same blocks, free list and
// errors: into holes and the high end, over a used element, empty and too long texts, past
// the bound, and until the memory runs out.
TEST(StringPuts, GiveTheBlocksAndErrorsOfSinglePuts) {
  struct Store {
    std::unique_ptr<machine::Machine> machine = std::make_unique<machine::Machine>();
    LineStore s;
    Store() {
      EXPECT_TRUE(store::heap::attach_region(s, *machine, machine::Segment{0x2000}, 2048));
      store::store_dim_strings(s, 0, 60);
      for (int k = 50; k <= 54; ++k) store::store_put_string(s, 0, k, std::string(k - 40, 'h'));
      store::store_put_string(s, 0, 51, "");  // a hole of 18 bytes
      store::store_put_string(s, 0, 53, "");  // and one of 20
    }
  };
  Store one, bulk;
  store::StringPuts puts(bulk.s, 0);
  const std::string texts[] = {"a", std::string(12, 'b'), "", std::string(14, 'c'), "used",
                               std::string(core::max_text_length + 1, 'l'), "past", std::string(400, 'd'),
                               std::string(700, 'e'), std::string(900, 'f')};
  const int index[] = {1, 2, 3, 4, 50, 5, 61, 6, 7, 8};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const std::string single = error_of([&] { store::store_put_string(one.s, 0, index[i], texts[i]); });
    EXPECT_EQ(error_of([&] { puts.put(index[i], texts[i]); }), single) << i;
    EXPECT_EQ(store::heap::free_blocks(bulk.s), store::heap::free_blocks(one.s)) << i;
  }
  for (int k = 0; k <= 60; ++k)
    EXPECT_EQ(store::store_get_string(bulk.s, 0, k), store::store_get_string(one.s, 0, k)) << k;
}

// A text that leaves the lowest free block a minimum block or less takes the whole block,
// which leaves the list; one more byte spare and it is cut from the block's high end.
TEST(StringPuts, TakeTheLowestBlockWholeWhenTooLittleWouldBeLeft) {
  for (const std::uint32_t spare : {0u, 12u, 13u}) {
    auto machine = std::make_unique<machine::Machine>();
    LineStore one, bulk;
    for (LineStore* s : {&one, &bulk}) {
      ASSERT_TRUE(store::heap::attach_region(*s, *machine, machine::Segment{static_cast<std::uint16_t>(s == &one ? 0x2000 : 0x3000)}, 1024));
      store::store_dim_strings(*s, 0, 4);
    }
    const std::uint32_t lowest = store::heap::free_blocks(one).front().size_bytes;
    const std::string text(lowest - spare - store::heap::block_header_bytes - 2, 't');
    store::store_put_string(one, 0, 1, text);
    store::StringPuts(bulk, 0).put(1, text);
    const auto single_blocks = store::heap::free_blocks(one), bulk_blocks = store::heap::free_blocks(bulk);
    ASSERT_EQ(bulk_blocks.size(), single_blocks.size()) << spare;
    EXPECT_EQ(single_blocks.size(), spare > 12 ? 1u : 0u) << spare;
    for (std::size_t k = 0; k < single_blocks.size(); ++k)
      EXPECT_EQ(bulk_blocks[k].size_bytes, single_blocks[k].size_bytes) << spare;
    EXPECT_EQ(store::store_get_string(bulk, 0, 1), text) << spare;
  }
}

// A region that would reach past the top of the address space is refused.
TEST(StringPuts, RegionPastTheTopOfMemoryIsRefused) {
  auto machine = std::make_unique<machine::Machine>();
  LineStore s;
  EXPECT_FALSE(store::heap::attach_region(s, *machine, machine::Segment{0xFFF0}, 1024));
  EXPECT_TRUE(store::heap::attach_region(s, *machine, machine::Segment{0xFFC0}, 1024));
}

TEST_F(LineStoreTest, ExhaustionRaisesOmAndKeepsThePreviousText) {
  attach(1024);
  store::store_dim_strings(s, 0, 2);
  store::store_put_string(s, 0, 1, "old text");
  const std::uint32_t free_before = free_bytes();
  const std::string too_big(free_before + 100, 'x');
  EXPECT_EQ(error_of([&] { store::store_put_string(s, 0, 1, too_big); }), "om");
  EXPECT_EQ(store::store_get_string(s, 0, 1), "old text");
  EXPECT_EQ(free_bytes(), free_before);
  EXPECT_EQ(error_of([&] { store::store_put_string(s, 0, 2, too_big); }), "om");
  EXPECT_EQ(store::store_get_string(s, 0, 2), "");

  // A text that fits only once the old block is released and merged with its free neighbour.
  const std::string fits(free_before + 8 - 6, 'y');
  store::store_put_string(s, 0, 1, fits);
  EXPECT_EQ(store::store_get_string(s, 0, 1), fits);
}

TEST_F(LineStoreTest, FailedDimensioningLeavesTheArrayUndefined) {
  attach(1024);
  store::store_dim_integers(s, 5, 10);
  EXPECT_EQ(error_of([&] { store::store_dim_integers(s, 5, 60000); }), "om");
  EXPECT_EQ(error_of([&] { store::store_get_integer(s, 5, 0); }), "AM");
}

TEST_F(LineStoreTest, RedimensioningReleasesElementsAndTable) {
  attach(4096);
  const std::uint32_t empty = free_bytes();
  store::store_dim_strings(s, 7, 20);
  for (int k = 0; k <= 20; ++k) store::store_put_string(s, 7, k, "line text");
  store::store_dim_strings(s, 7, 20);
  EXPECT_EQ(store::store_get_string(s, 7, 3), "");
  store::store_dim_strings(s, 7, 0);
  EXPECT_EQ(free_bytes(), empty - 12);
}

TEST_F(LineStoreTest, TablesAndElementsPast64KiB) {
  attach(600000);
  store::store_dim_strings(s, 0, 30000);  // a 120,006-byte table
  store::store_dim_integers(s, 2, 40000);
  const std::string long_text(32767, 'L');
  for (int k : {0, 16383, 16384, 30000}) {
    store::store_put_string(s, 0, k, long_text);
    store::store_put_integer(s, 2, k + 9999, static_cast<std::int16_t>(k));
  }
  for (int k : {0, 16383, 16384, 30000}) {
    EXPECT_EQ(store::store_get_string(s, 0, k), long_text) << k;
    EXPECT_EQ(store::store_get_integer(s, 2, k + 9999), k) << k;
  }
  EXPECT_EQ(store::store_get_integer(s, 2, 40000), 0);
}

TEST(LineStoreWithoutRegion, RaisesOnUse) {
  LineStore s;
  EXPECT_EQ(store::store_largest_free(s), 0);
  EXPECT_EQ(error_of([&] { store::store_dim_strings(s, 0, 1); }), "om");
  EXPECT_EQ(error_of([&] { store::store_get_string(s, 0, 0); }), "AM");
}

}  // namespace
