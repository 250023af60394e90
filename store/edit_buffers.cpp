// Lines of the current buffer through the line map, and inserting and deleting lines.
// Only slot numbers move; the texts stay in their slots of store array `current_buffer`,
// and slots of deleted lines go onto the buffer's free-slot stack (store array 2 + buffer).
#include "store/edit_buffers.hpp"

#include <algorithm>

#include "store/line_store.hpp"

namespace store {

namespace {

int slot_array(const core::Editor& e) { return e.current_buffer; }
int free_slot_stack(const core::Editor& e) { return 2 + e.current_buffer; }

// A slot for a new line: the top of the free-slot stack, or a fresh one after all in use.
int take_slot(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (b.free_slot_count == 0) return b.line_count + 1;
  const int slot = store_get_integer(e.store, free_slot_stack(e), b.free_slot_count);
  --b.free_slot_count;
  return slot;
}

void free_slot(core::Editor& e, int slot) {
  core::EditBuffer& b = e.buffer();
  store_put_string(e.store, slot_array(e), slot, "");
  ++b.free_slot_count;
  store_put_integer(e.store, free_slot_stack(e), b.free_slot_count,
                    static_cast<std::int16_t>(slot));
}

void refuse_at_capacity(core::Editor& e) {
  e.outcome.op_result = 1;
  core::EditBuffer& b = e.buffer();
  b.cannot_save = true;
  if (b.cannot_save_why == core::CannotSave::no) b.cannot_save_why = core::CannotSave::line_limit;
}

// Marks of a deleted line i (numbered as before the deletion): a block of exactly that line
// goes; marks after it move up by one.
void mark_line_deleted(core::EditBuffer& b, int i) {
  if (b.block_begin == i && b.block_end == i) b.block_begin = b.block_end = 0;
  if (i < b.block_begin) --b.block_begin;
  if (i < b.block_end) --b.block_end;
}

}  // namespace

std::string line_text(const core::Editor& e, int line) {
  return store_get_string(e.store, slot_array(e), e.line_map[line]);
}

std::string_view line_view(const core::Editor& e, int line) {
  return store_view_string(e.store, slot_array(e), e.line_map[line]);
}

LineViews::LineViews(const core::Editor& e)
    : slots_(e.store, slot_array(e)), line_map_(e.line_map.data()) {}

void set_line_text(core::Editor& e, int line, const std::string& text) {
  store_put_string(e.store, slot_array(e), e.line_map[line], text);
  e.buffer().changed = true;
}

bool lines_fit(const core::Editor& e, int count) {
  return e.buffer().line_count + count <= e.buffer().max_lines;
}

void insert_lines(core::Editor& e, int position, int count) {
  e.outcome.op_result = 0;
  core::EditBuffer& b = e.buffer();
  if (!lines_fit(e, count)) {
    refuse_at_capacity(e);
    return;
  }
  if (b.block_begin >= position) b.block_begin += count;
  if (b.block_end >= position) b.block_end += count;
  auto map = e.line_map.begin();
  std::copy_backward(map + position, map + b.line_count + 1, map + b.line_count + 1 + count);
  for (int i = 0; i < count; ++i) {
    e.line_map[position + i] = static_cast<std::int16_t>(take_slot(e));
    ++b.line_count;
  }
  b.changed = true;
}

void delete_lines(core::Editor& e, int first, int last) {
  core::EditBuffer& b = e.buffer();
  for (int i = first; i <= last; ++i) {
    mark_line_deleted(b, i);
    free_slot(e, e.line_map[i]);
  }
  auto map = e.line_map.begin();
  std::copy(map + last + 1, map + b.line_count + 1, map + first);
  b.line_count -= last - first + 1;
  b.changed = true;
}

}  // namespace store
