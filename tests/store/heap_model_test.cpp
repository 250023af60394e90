// The allocator against a plain model of first fit: the same blocks must be chosen, cut,
// merged and refused, whatever the real one skips to find them faster.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "core/run_error.hpp"
#include "store/heap.hpp"
#include "store/line_store.hpp"
#include "tests/store/bare_editor.hpp"

namespace {

using machine::LinearAddress;
using Block = std::pair<LinearAddress, std::uint32_t>;  // address, size in bytes

// Free blocks by address, and the block of each element. Follows the rules literally: first
// fit by address, cut from the high end past a 12-byte remainder, merge on release, and a
// store that cannot fit even after releasing the old text keeps it.
struct Model {
  std::map<LinearAddress, std::uint32_t> free;
  std::map<int, Block> elements;

  LinearAddress first_fit(std::uint32_t request) const {
    for (const auto& [address, size] : free)
      if (size >= request) return address;
    return 0;
  }
  Block take(LinearAddress at, std::uint32_t request) {
    const std::uint32_t size = free[at];
    if (size - request > 12) {
      free[at] = size - request;
      return {at + size - request, request};
    }
    free.erase(at);
    return {at, size};
  }
  void release(Block block) {
    auto it = free.emplace(block).first;
    if (auto next = std::next(it); next != free.end() && it->first + it->second == next->first) {
      it->second += next->second;
      free.erase(next);
    }
    if (it != free.begin()) {
      if (auto prev = std::prev(it); prev->first + prev->second == it->first) {
        prev->second += it->second;
        free.erase(it);
      }
    }
  }
  bool fits_after_release(Block old, std::uint32_t request) const {
    if (first_fit(request) != 0) return true;
    std::uint32_t merged = old.second;
    const auto after = free.upper_bound(old.first);
    if (after != free.end() && old.first + old.second == after->first) merged += after->second;
    if (after != free.begin()) {
      const auto before = std::prev(after);
      if (before->first + before->second == old.first) merged += before->second;
    }
    return merged >= request;
  }
  // False when the store is refused ("om").
  bool put(int index, std::size_t length) {
    const auto old = elements.find(index);
    const bool has_old = old != elements.end();
    if (length == 0) {
      if (has_old) release(old->second);
      elements.erase(index);
      return true;
    }
    const auto request = std::max<std::uint32_t>(static_cast<std::uint32_t>(length) + 6, 12);
    if (has_old ? !fits_after_release(old->second, request) : first_fit(request) == 0)
      return false;
    if (has_old) release(old->second);
    elements[index] = take(first_fit(request), request);
    return true;
  }
};

TEST(HeapModel, ChoosesTheBlocksPlainFirstFitChooses) {
  struct Case {
    std::uint32_t region_bytes;
    int elements;
    int longest;  // characters
    int steps;
  };
  // A small heap, and one spanning several groups of the index with long texts among short.
  const Case cases[] = {{24 * 1024, 300, 140, 30000}, {160 * 1024, 2000, 400, 10000}};
  for (const Case& c : cases) {
    store_testing::BareEditor bare(c.region_bytes);
    store::LineStore& s = bare.editor.store;
    store::store_dim_strings(s, 0, static_cast<std::uint16_t>(c.elements));
    Model model;
    for (const store::heap::FreeBlock& b : store::heap::free_blocks(s))
      model.free[b.address] = b.size_bytes;

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> element(1, c.elements);
    std::uniform_int_distribution<int> length(0, c.longest);
    int refused = 0;
    for (int step = 0; step < c.steps; ++step) {
      const int index = element(random);
      const int roll = length(random);
      const std::size_t n = roll < c.longest / 14 ? 0 : static_cast<std::size_t>(roll);
      bool stored = true;
      try {
        store::store_put_string(s, 0, index, std::string(n, 'x'));
      } catch (const core::RunError&) {
        stored = false;
      }
      ASSERT_EQ(stored, model.put(index, n)) << "step " << step;
      refused += stored ? 0 : 1;
      std::vector<store::heap::FreeBlock> expected;
      for (const auto& [address, size] : model.free) expected.push_back({address, size});
      ASSERT_EQ(store::heap::free_blocks(s), expected) << "step " << step;
      std::uint32_t largest = 0;
      for (const auto& [address, size] : model.free) largest = std::max(largest, size);
      ASSERT_EQ(store::heap::largest_free_bytes(s), largest) << "step " << step;
    }
    EXPECT_GT(refused, 100) << c.region_bytes;  // the run went through exhaustion
  }
}

}  // namespace
