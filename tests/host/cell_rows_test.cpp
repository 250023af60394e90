// The packed forms of rows give what the cells themselves say.
#include "host/cell_rows.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace {

using namespace host::render_detail;
using host::ShownCell;
using host::Style;

TEST(CellRows, BitsAreCountedBothWays) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t x = rng() & rng();  // sparse and dense words alike
    EXPECT_EQ(count_bits(x), std::popcount(x));
    EXPECT_EQ(count_bits_inline(x), std::popcount(x));
  }
  EXPECT_EQ(count_bits(~0ull), 64);
  EXPECT_EQ(count_bits_inline(0), 0);
}

// Rows of blanks and glyphs in a few looks, with runs of like blanks at the end: the masks
// and the blank end agree with is_blank and the cells compared one by one.
TEST(CellRows, GlyphsAndBlankEndsOfPackedRows) {
  std::mt19937 rng(11);
  const Style looks[] = {{7, 0}, {7, 1}, {0, 7, false, false, true}, {7, 0, false, true}, {7, 0, true}};
  for (int trial = 0; trial < 500; ++trial) {
    ShownCell cells[columns];
    for (ShownCell& c : cells) {
      c = {static_cast<std::uint8_t>(rng() % 3 == 0 ? 'x' : ' '), looks[rng() % 5], true};
      if (c.ch == ' ' && !c.style.underline) c.style.blink = false;  // as blanks are shown
    }
    const int tail_from = static_cast<int>(rng() % (columns + 1));
    for (int c = tail_from; c < columns; ++c) cells[c] = cells[columns - 1];
    PackedRow row;
    pack_row(cells, row);

    int tail = columns;
    while (tail > 0 && is_blank(cells[tail - 1]) && cells[tail - 1] == cells[columns - 1]) --tail;
    EXPECT_EQ(blank_tail(row), tail);
    const CellMask glyphs = glyph_cells(row);
    const CellMask alike = cells_where(row.data(), 0xFFFFFFFFu, row[0]);
    for (int c = 0; c < columns; ++c) {
      EXPECT_EQ(((glyphs >> c) & 1) != 0, !is_blank(cells[c])) << c;
      EXPECT_EQ(((alike >> c) & 1) != 0, cells[c] == cells[0]) << c;
    }
  }
}

// Every way of comparing rows that this processor has gives the masks of the comparison cell
// by cell: random rows that differ in few, many and all cells, and values that match under
// a mask of bits but not whole.
TEST(CellRows, RowsCompareAlikeEveryWay) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 2000; ++trial) {
    PackedRow shown, target;
    for (int c = 0; c < columns; ++c) {
      shown[c] = static_cast<std::uint32_t>(rng() % 4) << (trial % 3 == 0 ? 30 : 0);
      target[c] = rng() % (2 + trial % 7) == 0 ? static_cast<std::uint32_t>(rng() % 4) : shown[c];
    }
    const std::uint32_t bits = trial % 2 == 0 ? 0xFFFFFFFFu : 0x1u;
    const CellMask changed = changed_cells_one_by_one(shown.data(), target.data());
    const CellMask where = cells_where_one_by_one(shown.data(), bits, target[trial % columns] & bits);
    EXPECT_EQ(changed_cells(shown.data(), target.data()), changed);
    EXPECT_EQ(cells_where(shown.data(), bits, target[trial % columns] & bits), where);
#if defined(__SSE2__)
    EXPECT_EQ(changed_cells_by_four(shown.data(), target.data()), changed);
    EXPECT_EQ(cells_where_by_four(shown.data(), bits, target[trial % columns] & bits), where);
#endif
#if defined(__x86_64__)
    if (processor_compares_sixteen) {
      EXPECT_EQ(changed_cells_by_sixteen(shown.data(), target.data()), changed);
      EXPECT_EQ(cells_where_by_sixteen(shown.data(), bits, target[trial % columns] & bits), where);
    }
#endif
  }
}

}  // namespace
