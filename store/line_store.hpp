// The line store: 33 string arrays and 33 integer arrays in one region of conventional memory
// taken from DOS, with its own first-fit allocator. Errors raise core::RunError "AM", "AB", "om".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor.hpp"
#include "machine/memory.hpp"

namespace store {

constexpr int array_count = 33;  // array numbers 0..32

// The store's state lives in the editor's state record (core/editor.hpp).
using LineStore = core::LineStore;


// 0 = ready, -1 = no region. Shrinks the program's block, then takes `paragraphs` (at least
// 1024) or the largest block DOS has.
int store_init(LineStore& s, machine::Machine& m, std::uint16_t paragraphs);
int store_release(LineStore& s);
std::uint16_t store_largest_free(const LineStore& s);  // paragraphs, unsigned
void store_dim_strings(LineStore& s, int array, std::uint16_t bound);
void store_dim_integers(LineStore& s, int array, std::uint16_t bound);
std::string store_get_string(const LineStore& s, int array, int index);
// The same text read in place: valid until the store next changes.
std::string_view store_view_string(const LineStore& s, int array, int index);
void store_put_string(LineStore& s, int array, int index, std::string_view text);
std::int16_t store_get_integer(const LineStore& s, int array, int index);
void store_put_integer(LineStore& s, int array, int index, std::int16_t value);

// The table of one string array, found once for a pass over many of its elements: "AM" for an
// array not dimensioned (or a store without a region), "AB" for an element past its bound.
class StringTable {
 public:
  StringTable(const LineStore& s, int array);
  machine::LinearAddress element(int index) const;  // where the element's reference lies

 private:
  machine::LinearAddress table_;
  std::uint16_t bound_;
};

// The strings of one array read in place, for a pass over many of them. Valid until the
// store next changes.
class StringViews {
 public:
  StringViews(const LineStore& s, int array);
  std::string_view operator[](int index) const;

 private:
  StringTable table_;  // first: finding it raises for a store without a region
  const machine::Memory* memory_;
};

// Strings put one after another into an array, as a file's lines are while it is read: the
// same blocks and errors as store_put_string.
class StringPuts {
 public:
  StringPuts(LineStore& s, int array);
  void put(int index, std::string_view text);

 private:
  LineStore* store_;
  int array_;
  StringTable table_;
};

}  // namespace store
