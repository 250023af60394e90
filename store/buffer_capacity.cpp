// How many lines a buffer may hold, and sizing the primary buffer's arrays by it.
#include <algorithm>
#include <cstdint>

#include "store/buffer_sizing.hpp"
#include "store/edit_buffers.hpp"
#include "store/line_store.hpp"

namespace store {

namespace {
constexpr std::int64_t max_capacity_lines = 9999;
constexpr int primary_factor_percent = 9;
}  // namespace

// bytes * factor / 100 / 4 * 100 with factor = percent / 100 is bytes * percent / 400, here
// rounded half away from zero in integers (every value is non-negative).
int capacity_lines(std::uint16_t largest_free_paragraphs, int factor_percent) {
  const std::int64_t bytes = std::int64_t{largest_free_paragraphs} * 16;
  const std::int64_t rounded = (2 * bytes * factor_percent + 400) / 800;
  return static_cast<int>(std::min(rounded, max_capacity_lines));
}

void dimension_buffer(core::Editor& e, int buffer, int factor_percent) {
  core::EditBuffer& b = e.buffers[buffer];
  b.max_lines = capacity_lines(store_largest_free(e.store), factor_percent);
  const auto bound = static_cast<std::uint16_t>(b.max_lines);
  store_dim_strings(e.store, buffer, bound);
  store_dim_integers(e.store, 2 + buffer, bound);
}

void open_primary_buffer(core::Editor& e) {
  dimension_buffer(e, 0, primary_factor_percent);
  e.line_map.assign(static_cast<std::size_t>(e.buffers[0].max_lines) + 1, 0);
}

}  // namespace store
