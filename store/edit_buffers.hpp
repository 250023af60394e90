// The two edit buffers over the line store: the line map, inserting and deleting lines,
// the capacity rule, opening the primary buffer and switching buffers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/editor.hpp"
#include "store/line_store.hpp"

namespace store {

// Store arrays of the buffers besides slot array b and free-slot stack 2 + b of buffer b: the
// alternate buffer's stack, and the line map of the open buffer that is not current.
inline constexpr int alternate_stack_array = 3;
inline constexpr int saved_line_map_array = 4;

// Lines of a buffer's capacity from the largest free block: paragraphs (unsigned) * 16 bytes
// * factor_percent / 100 / 4 * 100, rounded half away from zero, at most 9999. Exact decimal.
int capacity_lines(std::uint16_t largest_free_paragraphs, int factor_percent);

// Text of line `line` (1-based) of the current buffer, and replacing it (marks the buffer changed).
std::string line_text(const core::Editor& e, int line);
// The same text read in place: valid until the store next changes.
std::string_view line_view(const core::Editor& e, int line);
void set_line_text(core::Editor& e, int line, const std::string& text);

// The current buffer's lines read in place for a pass over many of them (a save): valid
// until the store or the line map next changes.
class LineViews {
 public:
  explicit LineViews(const core::Editor& e);
  std::string_view operator()(int line) const { return slots_[line_map_[line]]; }

 private:
  StringViews slots_;
  const std::int16_t* line_map_;
};

// `count` more lines fit in the current buffer.
bool lines_fit(const core::Editor& e, int count);
// Inserts `count` empty lines at `position`; op_result 0 done, 1 refused at capacity
// (cannot_save set). The commands insert through screen::insert_lines, which tells the user.
void insert_lines(core::Editor& e, int position, int count);
// Deletes lines first..last (1 <= first <= last <= line_count) with the mark rules.
void delete_lines(core::Editor& e, int first, int last);

// Capacity, arrays and line map of the primary buffer (start-up, after store_init).
void open_primary_buffer(core::Editor& e);

}  // namespace store
