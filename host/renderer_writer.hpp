// The bytes of one screen update, and what the terminal shows as they are sent: cursor moves by
// the cheapest sequence, renditions, glyphs and the terminal's own erase, insert, delete and
// scrolling. Internal to the renderer.
//
// The terminal model: no autowrap, the scrolling region is rows 2-25 (set with the first
// clear), erasing uses the current background colour.
#pragma once

#include <string>

#include "host/renderer.hpp"

namespace host::render_detail {

constexpr int rows = Frame::rows, columns = Frame::columns;
constexpr int text_top = 1;  // rows 1..24 (0-based) are the text area, the scrolling region

using Row = const ShownCell*;

// A blank cell as the terminal leaves it after erasing with rendition `s`.
ShownCell erased(const Style& s);

// The size of the cheapest move from the cursor of `st` to (row, column), 0-based.
int move_cost(const TerminalModes& st, int row, int column);

class Writer {
 public:
  Writer(TerminalState& state, const RenderOptions& options) : st(state), opt_(options) {}

  TerminalState& st;
  std::string out;

  ShownCell* row_cells(int row) { return st.cells + row * columns; }

  // The size of the cheapest move from the cursor to (row, column), 0-based, which move_to
  // sends.
  int move_cost(int row, int column) const;
  void move_to(int row, int column);

  void style(const Style& s);
  // Writes `cell` at the cursor, which stands at (row, column).
  void put(int row, int column, const ShownCell& cell);
  // Writes the cells of `target` from `column` (the cursor's, exact) up to `end` that differ
  // from those shown, are printable ASCII and need no change of rendition, as put would one
  // by one; returns the first cell not written.
  int put_run(int row, int column, int end, Row target);
  // Bytes that rewriting cells [from, to) of `target` would take.
  int fill_cost(Row target, int from, int to) const;

  // Clears the screen so that it shows blanks like `fill`; `next` is the first glyph to draw.
  void clear(const ShownCell& fill, const ShownCell& next);
  // Erases (row, column..79) to blanks like `fill`.
  void erase_tail(int row, int column, const ShownCell& fill);
  // Moves the row's cells from `from` by `n` (right: inserting; left: deleting); the cells
  // exposed look like `fill`. `next` is the glyph drawn next, whose colour is kept if it can.
  void shift(int row, int from, int n, const ShownCell& fill, const ShownCell& next);
  // Scrolls the text area by `k` lines (up when positive); new lines look like `fill`.
  void scroll(int k, const ShownCell& fill);

 private:
  void set_erase_rendition(const ShownCell& fill, const ShownCell& next);

  const RenderOptions& opt_;
};

}  // namespace host::render_detail
