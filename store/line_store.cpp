// String and integer arrays of the line store. References are addresses of heap blocks,
// whose data begins after the 4-byte header. A table holds its bound (16 bits) and then the
// elements: block references for strings, 16-bit values for integers, so element k is one
// lookup at 2 + 4k or 2 + 2k. A string block holds the length, high byte first, and the bytes.
#include "store/line_store.hpp"

#include <algorithm>
#include <cstring>

#include "core/error_codes.hpp"
#include "core/editor.hpp"
#include "core/run_error.hpp"
#include "machine/machine.hpp"
#include "store/heap.hpp"

namespace store {

namespace {

using machine::LinearAddress;

enum class Kind { strings, integers };

constexpr std::uint32_t element_bytes(Kind kind) { return kind == Kind::strings ? 4 : 2; }

LinearAddress reference_slot(const LineStore& s, Kind kind, int array) {
  const std::uint32_t table =
      kind == Kind::strings ? heap::string_refs_offset : heap::integer_refs_offset;
  return s.base + table + 4 * static_cast<std::uint32_t>(array);
}

void check_array_number(int array) {
  if (static_cast<std::uint16_t>(array) >= array_count)
    core::raise_error(core::error_code::array_missing);
}

// Address of element `index` of a dimensioned array; "AM" / "AB" otherwise.
LinearAddress element_address(const LineStore& s, Kind kind, int array, int index) {
  check_array_number(array);
  if (s.size_bytes == 0) core::raise_error(core::error_code::array_missing);
  const machine::Memory& memory = s.machine->memory;
  const LinearAddress block = memory.read32(reference_slot(s, kind, array));
  if (block == 0) core::raise_error(core::error_code::array_missing);
  const LinearAddress table = block + heap::block_header_bytes;
  const std::uint16_t i = static_cast<std::uint16_t>(index);
  if (i > memory.read16(table)) core::raise_error(core::error_code::bound_exceeded);
  return table + 2 + element_bytes(kind) * i;
}

void release_table(LineStore& s, Kind kind, LinearAddress block) {
  machine::Memory& memory = s.machine->memory;
  const LinearAddress table = block + heap::block_header_bytes;
  if (kind == Kind::strings) {
    const std::uint32_t bound = memory.read16(table);
    for (std::uint32_t k = 0; k <= bound; ++k) {
      const LinearAddress element = memory.read32(table + 2 + 4 * k);
      if (element != 0) heap::release(s, element);
    }
  }
  heap::release(s, block);
}

void dimension(LineStore& s, Kind kind, int array, std::uint16_t bound) {
  check_array_number(array);
  if (s.size_bytes == 0) core::raise_error(core::error_code::out_of_memory);
  machine::Memory& memory = s.machine->memory;
  const LinearAddress slot = reference_slot(s, kind, array);
  if (const LinearAddress old = memory.read32(slot); old != 0) release_table(s, kind, old);
  memory.write32(slot, 0);
  const std::uint32_t data = element_bytes(kind) * (std::uint32_t{bound} + 1);
  const LinearAddress block = heap::allocate(s, data + 2);
  if (block == 0) core::raise_error(core::error_code::out_of_memory);
  const LinearAddress table = block + heap::block_header_bytes;
  memory.write16(table, bound);
  std::fill_n(memory.bytes.begin() + table + 2, data, std::uint8_t{0});
  memory.write32(slot, block);
}

}  // namespace

void store_dim_strings(LineStore& s, int array, std::uint16_t bound) {
  dimension(s, Kind::strings, array, bound);
}

void store_dim_integers(LineStore& s, int array, std::uint16_t bound) {
  dimension(s, Kind::integers, array, bound);
}

StringTable::StringTable(const LineStore& s, int array)
    : table_(element_address(s, Kind::strings, array, 0) - 2), bound_(s.machine->memory.read16(table_)) {}

LinearAddress StringTable::element(int index) const {
  const std::uint16_t i = static_cast<std::uint16_t>(index);
  if (i > bound_) core::raise_error(core::error_code::bound_exceeded);
  return table_ + 2 + element_bytes(Kind::strings) * i;
}

StringViews::StringViews(const LineStore& s, int array) : table_(s, array), memory_(&s.machine->memory) {}

std::string_view StringViews::operator[](int index) const {
  const LinearAddress block = memory_->read32(table_.element(index));
  if (block == 0) return {};
  const LinearAddress data = block + heap::block_header_bytes;
  const std::size_t length = (std::size_t{memory_->read8(data)} << 8) | memory_->read8(data + 1);
  return {reinterpret_cast<const char*>(memory_->bytes.data()) + data + 2, length};
}

std::string_view store_view_string(const LineStore& s, int array, int index) {
  return StringViews(s, array)[index];
}

std::string store_get_string(const LineStore& s, int array, int index) {
  return std::string(store_view_string(s, array, index));
}

namespace {

// A line's text into its block. Most lines are short, and a call of memcpy for each costs
// more than copying them here in steps of 16 bytes (the last step overlapping the one before
// it), or of 8.
void copy_text(std::uint8_t* to, std::string_view text) {
  const char* from = text.data();
  const std::size_t n = text.size();
  if (n > 256) {
    std::memcpy(to, from, n);
  } else if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = static_cast<std::uint8_t>(from[i]);
  }
}

// Writes `text` into the newly taken `block` and refers element `at` to it. In place, as for
// every line read: the block and the element lie inside the region, so no address wraps.
void place_string(machine::Memory& memory, LinearAddress at, LinearAddress block, std::string_view text) {
  std::uint8_t* data = memory.bytes.data() + block + heap::block_header_bytes;
  data[0] = static_cast<std::uint8_t>(text.size() >> 8);
  data[1] = static_cast<std::uint8_t>(text.size());
  copy_text(data + 2, text);
  std::memcpy(memory.bytes.data() + at, &block, sizeof block);
}

// A non-empty text of at most the longest length into element `at`, which refers to no block
// yet: the first fit takes it, or "OM".
void put_into_empty(LineStore& s, LinearAddress at, std::string_view text) {
  const std::uint32_t request = heap::request_bytes(static_cast<std::uint32_t>(text.size()) + 2);
  const LinearAddress fit = heap::first_fit(s, request);
  if (fit == 0) core::raise_error(core::error_code::out_of_memory);
  place_string(s.machine->memory, at, heap::take(s, fit, request), text);
}

}  // namespace

void store_put_string(LineStore& s, int array, int index, std::string_view text) {
  const LinearAddress at = element_address(s, Kind::strings, array, index);
  if (text.size() > static_cast<std::size_t>(core::max_text_length))
    core::raise_error(core::error_code::text_too_long);
  machine::Memory& memory = s.machine->memory;
  const LinearAddress old = memory.read32(at);
  if (text.empty()) {
    if (old != 0) heap::release(s, old);
    memory.write32(at, 0);
    return;
  }
  if (old == 0) return put_into_empty(s, at, text);
  const std::uint32_t request = heap::request_bytes(static_cast<std::uint32_t>(text.size()) + 2);
  LinearAddress fit = heap::first_fit(s, request);
  // Decided before the old block goes, so that a store that cannot succeed keeps the old
  // text. After the release the first fit is the freed block (with its merged neighbours)
  // when it is large enough and lies no higher than the fit found before.
  if (fit == 0 && heap::size_after_release(s, old) < request) core::raise_error(core::error_code::out_of_memory);
  const LinearAddress freed = heap::release(s, old);
  memory.write32(at, 0);
  if (fit == 0 || (heap::block_size(s, freed) >= request && freed <= fit)) fit = freed;
  place_string(memory, at, heap::take(s, fit, request), text);
}

StringPuts::StringPuts(LineStore& s, int array) : store_(&s), array_(array), table_(s, array) {}

// An element that is empty so far takes a block of its own at once, from the high end of the
// lowest free block when it can; anything else (an element in use, an empty or too long
// text) goes the general way.
void StringPuts::put(int index, std::string_view text) {
  const LinearAddress at = table_.element(index);
  machine::Memory& memory = store_->machine->memory;
  if (text.empty() || text.size() > static_cast<std::size_t>(core::max_text_length) || memory.read32(at) != 0)
    return store_put_string(*store_, array_, index, text);
  const std::uint32_t request = heap::request_bytes(static_cast<std::uint32_t>(text.size()) + 2);
  if (const LinearAddress block = heap::cut_from_lowest(*store_, request)) return place_string(memory, at, block, text);
  put_into_empty(*store_, at, text);
}

std::int16_t store_get_integer(const LineStore& s, int array, int index) {
  const LinearAddress at = element_address(s, Kind::integers, array, index);
  return static_cast<std::int16_t>(s.machine->memory.read16(at));
}

void store_put_integer(LineStore& s, int array, int index, std::int16_t value) {
  const LinearAddress at = element_address(s, Kind::integers, array, index);
  s.machine->memory.write16(at, static_cast<std::uint16_t>(value));
}

std::uint16_t store_largest_free(const LineStore& s) {
  return static_cast<std::uint16_t>(heap::largest_free_bytes(s) / 16);
}

}  // namespace store
