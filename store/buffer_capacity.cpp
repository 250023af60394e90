// How many lines a buffer may hold, and sizing the primary buffer's arrays by it.
#include <algorithm>
#include <cstdint>

#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace store {

namespace {
constexpr std::int64_t max_capacity_lines = 9999;
constexpr int primary_factor_percent = 9;
constexpr int primary_slot_array = 0;
constexpr int primary_free_slot_stack = 2;
}  // namespace

// bytes * factor / 100 / 4 * 100 with factor = percent / 100 is bytes * percent / 400, here
// rounded half away from zero in integers (every value is non-negative).
int capacity_lines(std::uint16_t largest_free_paragraphs, int factor_percent) {
  const std::int64_t bytes = std::int64_t{largest_free_paragraphs} * 16;
  const std::int64_t rounded = (2 * bytes * factor_percent + 400) / 800;
  return static_cast<int>(std::min(rounded, max_capacity_lines));
}

void open_primary_buffer(core::Editor& e) {
  core::EditBuffer& primary = e.buffers[0];
  primary.max_lines = capacity_lines(store_largest_free(e.store), primary_factor_percent);
  const auto bound = static_cast<std::uint16_t>(primary.max_lines);
  store_dim_strings(e.store, primary_slot_array, bound);
  store_dim_integers(e.store, primary_free_slot_stack, bound);
  e.line_map.assign(static_cast<std::size_t>(primary.max_lines) + 1, 0);
}

}  // namespace store
