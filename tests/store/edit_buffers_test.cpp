/*
 * Exercises line insertion and deletion in the primary buffer through the map from line numbers to
 * store slots. Texts stay in their slots while map entries move; deleted lines put their slots on
 * a free list kept in integer array 2, and later inserts draw on that list first. The mark cases
 * each run on a new editor.
 */
#include "store/edit_buffers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/line_store.hpp"
#include "tests/store/bare_editor.hpp"

namespace {

class EditBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override { store::open_primary_buffer(e); }

  // Appends one line per character of `letters`, each line that letter.
  void append_lines(const std::string& letters) {
    // Inserting at line_count + 1 appends and raises line_count, so by the time the text is set
    // line_count names the new line.
    for (char c : letters) {
      store::insert_lines(e, e.buffer().line_count + 1, 1);
      store::set_line_text(e, e.buffer().line_count, std::string(1, c));
    }
  }
  std::string all_lines() const {
    std::string text;
    for (int line = 1; line <= e.buffer().line_count; ++line) text += store::line_text(e, line) + "|";
    return text;
  }

  store_testing::BareEditor bare{64 * 1024};
  core::Editor& e = bare.editor;
};

TEST_F(EditBuffersTest, FirstLineOfAnEmptyBufferTakesSlotOne) {
  store::insert_lines(e, 1, 1);
  EXPECT_EQ(e.outcome.op_result, 0);
  EXPECT_EQ(e.buffer().line_count, 1);
  EXPECT_EQ(e.line_map[1], 1);
  EXPECT_EQ(store::line_text(e, 1), "");
  EXPECT_TRUE(e.buffer().changed);
}

TEST_F(EditBuffersTest, InsertAndDeleteMoveOnlyTheMap) {
  append_lines("ABCDE");
  store::insert_lines(e, 3, 2);
  store::set_line_text(e, 3, "x");
  EXPECT_EQ(all_lines(), "A|B|x||C|D|E|");
  store::delete_lines(e, 2, 4);
  EXPECT_EQ(all_lines(), "A|C|D|E|");
  EXPECT_EQ(e.buffer().free_slot_count, 3);
  store::delete_lines(e, 4, 4);
  store::delete_lines(e, 1, 1);
  EXPECT_EQ(all_lines(), "C|D|");
}

TEST_F(EditBuffersTest, FreedSlotsAreReusedBeforeFreshOnes) {
  append_lines("ABCDE");
  const int slot_of_c = e.line_map[3];
  store::delete_lines(e, 3, 3);
  store::insert_lines(e, 1, 1);
  EXPECT_EQ(e.line_map[1], slot_of_c);
  EXPECT_EQ(store::line_text(e, 1), "");  // the deleted text was released with its slot
  EXPECT_EQ(e.buffer().free_slot_count, 0);
  // The free list is empty and slots 1 to 5 are in use, so the sixth line gets slot 6.
  store::insert_lines(e, 6, 1);
  EXPECT_EQ(e.line_map[6], 6);

  // Every slot 1..line_count + free_slot_count is used exactly once.
  store::delete_lines(e, 2, 4);
  std::vector<int> seen(10, 0);
  for (int line = 1; line <= e.buffer().line_count; ++line) ++seen[e.line_map[line]];
  for (int k = 1; k <= e.buffer().free_slot_count; ++k)
    ++seen[store::store_get_integer(e.store, 2, k)];
  // The map holds slots 3, 5 and 6 and the free list 1, 2 and 4; the other indexes must stay zero.
  EXPECT_EQ(seen, std::vector<int>({0, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
}

TEST(EditBufferMarks, FollowInsertedAndDeletedLines) {
  struct Case {
    int begin, end;
    bool insert;  // insert_lines(a, b) or delete_lines(a, b)
    int a, b;
    int new_begin, new_end;
  };
  // An insert moves a mark at or below the insertion line by the count: two lines at 5 turn block
  // 4..6 into 4..8. Marks of 0 stay 0.
  const Case cases[] = {
      {4, 6, true, 4, 2, 6, 8},  {4, 6, true, 5, 2, 4, 8},  {4, 6, true, 7, 2, 4, 6},
      {0, 0, true, 1, 3, 0, 0},  {5, 5, false, 5, 5, 0, 0}, {5, 8, false, 2, 2, 4, 7},
      {5, 8, false, 8, 8, 5, 8}, {5, 8, false, 5, 5, 5, 7}, {5, 8, false, 1, 2, 3, 6},
      {4, 6, true, 11, 1, 4, 6},
  };
  for (const Case& c : cases) {
    store_testing::BareEditor bare(16 * 1024);
    core::Editor& e = bare.editor;
    store::open_primary_buffer(e);
    store::insert_lines(e, 1, 10);
    e.buffer().block_begin = c.begin;
    e.buffer().block_end = c.end;
    if (c.insert)
      store::insert_lines(e, c.a, c.b);
    else
      store::delete_lines(e, c.a, c.b);
    EXPECT_EQ(e.buffer().block_begin, c.new_begin) << c.begin << ".." << c.end << " " << c.a;
    EXPECT_EQ(e.buffer().block_end, c.new_end) << c.begin << ".." << c.end << " " << c.a;
  }
}

}  // namespace
