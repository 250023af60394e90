/*
 * Checks that screen::insert_lines refuses an insertion that would pass the buffer's line limit,
 * shows the message, waits for a key and leaves the text alone, while one that exactly fills the
 * buffer succeeds.
 */
#include "screen/line_insert.hpp"

#include <gtest/gtest.h>

#include <string>

#include "store/edit_buffers.hpp"
#include "tests/store/bare_editor.hpp"

namespace {

TEST(EditBufferCapacity, InsertBeyondCapacityIsRefusedAndMarksTheBuffer) {
  store_testing::BareEditor bare(16 * 1024);
  core::Editor& e = bare.editor;
  store::open_primary_buffer(e);
  const int max_lines = e.buffer().max_lines;
  // Leaves room for two lines, so inserting 3 must fail and inserting 2 must fit.
  store::insert_lines(e, 1, max_lines - 2);
  store::set_line_text(e, 1, "first");
  // Queued beforehand, because the refused insertion waits for a key.
  bare.console.push_key(0x1C0D);
  screen::insert_lines(e, 1, 3);
  EXPECT_EQ(e.outcome.op_result, 1);
  EXPECT_EQ(e.buffer().cannot_save, 1);
  EXPECT_EQ(bare.console.keys_left(), 0u);  // the key was awaited
  EXPECT_NE(bare.console.row_text(0, 0, 80).find(
                "MAXIMUM LINES EXCEEDED   ---   THIS FILE CANNOT BE SAVED"),
            std::string::npos);
  EXPECT_EQ(e.buffer().line_count, max_lines - 2);
  EXPECT_EQ(store::line_text(e, 1), "first");

  screen::insert_lines(e, 1, 2);
  EXPECT_EQ(e.outcome.op_result, 0);
  EXPECT_EQ(e.buffer().line_count, max_lines);
  EXPECT_EQ(store::line_text(e, 3), "first");
  bare.console.push_key(0x1C0D);
  screen::insert_lines(e, max_lines + 1, 1);
  EXPECT_EQ(e.outcome.op_result, 1);
  EXPECT_EQ(bare.console.keys_left(), 0u);
}

}  // namespace
