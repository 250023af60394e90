// The free-list index. Free blocks hold their size at offset 0 and the next free block at 4;
// the end sentinel's size is FFFFFFFFh. A bucket's blocks are the run of the list that starts
// at bucket_first and stays inside the bucket's addresses.
#include "store/free_index.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "machine/machine.hpp"
#include "store/heap.hpp"

namespace store::heap {

namespace {

using machine::LinearAddress;

constexpr int bucket_shift = 10;        // 1 KiB of addresses per bucket
constexpr std::size_t group_size = 32;  // buckets per group
static_assert(std::endian::native == std::endian::little, "free-list words are read directly");

std::uint32_t word(const LineStore& s, LinearAddress a) {
  std::uint32_t v;
  std::memcpy(&v, s.machine->memory.bytes.data() + a, sizeof v);
  return v;
}
std::uint32_t size_of(const LineStore& s, LinearAddress b) { return word(s, b); }
LinearAddress next_of(const LineStore& s, LinearAddress b) { return word(s, b + 4); }
bool is_sentinel(const LineStore& s, LinearAddress b) { return size_of(s, b) == sentinel_size; }

std::size_t bucket_of(const LineStore& s, LinearAddress a) { return (a - s.base) >> bucket_shift; }

// The next block of the same bucket after `b`, or 0.
LinearAddress next_in_bucket(const LineStore& s, LinearAddress b, std::size_t bucket) {
  const LinearAddress n = next_of(s, b);
  return !is_sentinel(s, n) && bucket_of(s, n) == bucket ? n : 0;
}

void refresh_group(LineStore& s, std::size_t bucket) {
  // Whole groups of buckets exist (see index_clear): a loop of fixed length, which the
  // compiler turns into a few vector steps. Block sizes are below 1 MiB, so they compare as
  // signed words too, which every vector unit can.
  const std::uint32_t* group = s.bucket_largest.data() + bucket / group_size * group_size;
  std::int32_t largest = 0;
  for (std::size_t b = 0; b < group_size; ++b) largest = std::max(largest, static_cast<std::int32_t>(group[b]));
  s.group_largest[bucket / group_size] = static_cast<std::uint32_t>(largest);
}

// Sets the bucket's figure. The group's figure is only ever raised here: it stays above
// every figure of its buckets.
void set_bucket_largest(LineStore& s, std::size_t bucket, std::uint32_t size) {
  s.bucket_largest[bucket] = size;
  std::uint32_t& group = s.group_largest[bucket / group_size];
  group = std::max(group, size);
}

void refresh_bucket(LineStore& s, std::size_t bucket) {
  std::uint32_t largest = 0;
  for (LinearAddress b = s.bucket_first[bucket]; b != 0; b = next_in_bucket(s, b, bucket))
    largest = std::max(largest, size_of(s, b));
  set_bucket_largest(s, bucket, largest);
}

void note_size(LineStore& s, std::size_t bucket, std::uint32_t size) {
  if (size > s.bucket_largest[bucket]) set_bucket_largest(s, bucket, size);
}

// The first block of `bucket` with at least `request` bytes, or 0.
LinearAddress fit_in_bucket(const LineStore& s, std::size_t bucket, std::uint32_t request) {
  for (LinearAddress b = s.bucket_first[bucket]; b != 0; b = next_in_bucket(s, b, bucket))
    if (size_of(s, b) >= request) return b;
  return 0;
}

LinearAddress last_in_bucket(const LineStore& s, std::size_t bucket) {
  LinearAddress b = s.bucket_first[bucket];
  for (LinearAddress n = b; n != 0; n = next_in_bucket(s, n, bucket)) b = n;
  return b;
}

}  // namespace

void index_clear(LineStore& s) {
  const std::size_t groups = ((s.size_bytes >> bucket_shift) + group_size) / group_size;
  s.bucket_first.assign(groups * group_size, 0);
  s.bucket_largest.assign(groups * group_size, 0);  // buckets past the store stay empty
  s.group_largest.assign(groups, 0);
}

void index_added(LineStore& s, LinearAddress block) {
  const std::size_t bucket = bucket_of(s, block);
  LinearAddress& first = s.bucket_first[bucket];
  if (first == 0 || block < first) first = block;
  note_size(s, bucket, size_of(s, block));
}

void index_removed(LineStore& s, LinearAddress block, LinearAddress next) {
  const std::size_t bucket = bucket_of(s, block);
  LinearAddress& first = s.bucket_first[bucket];
  if (first == block) first = !is_sentinel(s, next) && bucket_of(s, next) == bucket ? next : 0;
}

void index_grew(LineStore& s, LinearAddress block) {
  note_size(s, bucket_of(s, block), size_of(s, block));
}

LinearAddress index_first_fit(LineStore& s, std::uint32_t request) {
  for (std::size_t g = 0; g < s.group_largest.size(); ++g) {
    if (s.group_largest[g] < request) continue;
    const std::size_t last = std::min((g + 1) * group_size, s.bucket_largest.size());
    for (std::size_t bucket = g * group_size; bucket < last; ++bucket) {
      if (s.bucket_largest[bucket] < request) continue;
      if (const LinearAddress fit = fit_in_bucket(s, bucket, request)) return fit;
      refresh_bucket(s, bucket);  // the figure was stale
    }
    refresh_group(s, g * group_size);  // none fits after all
  }
  return 0;
}

LinearAddress index_node_before(const LineStore& s, LinearAddress block) {
  const std::size_t bucket = bucket_of(s, block);
  LinearAddress before = 0;
  for (LinearAddress b = s.bucket_first[bucket]; b != 0 && b < block;
       b = next_in_bucket(s, b, bucket))
    before = b;
  if (before != 0) return before;
  for (std::size_t k = bucket; k-- > 0;) {
    if (s.group_largest[k / group_size] == 0) {
      k = k / group_size * group_size;  // the whole group is empty
      continue;
    }
    if (s.bucket_first[k] != 0) return last_in_bucket(s, k);
  }
  return s.base;  // the head
}

}  // namespace store::heap
