// The diff works on cells as they look, so attribute bytes that look alike (blanks of any
// foreground) need no output. Scrolling and insert/delete are chosen by estimated cost (cells
// to draw plus a move per run); between a CUP and rewriting a short gap the exact bytes decide.
#include "host/renderer.hpp"

#include <algorithm>
#include <utility>

#include "host/cp437.hpp"

namespace host {
namespace {

constexpr int rows = Frame::rows, columns = Frame::columns;
constexpr int text_top = 1;          // rows 1..24 are the text area, scrolled as a region
constexpr int max_scroll = 12;       // lines of scrolling tried
constexpr int max_shift = 8;         // cells of insert/delete tried
constexpr int scroll_overhead = 16;  // about the bytes of margins, moves and resets

using Row = const ShownCell*;

class Writer {
 public:
  Writer(TerminalState& state, const RenderOptions& options) : st_(state), opt_(options) {}

  std::string out;
  int runs = 0;          // separately positioned runs of cells
  bool special = false;  // the screen was cleared or scrolled

  static std::string cup(int row, int column) {
    if (row == 0 && column == 0) return "\x1b[H";
    if (column == 0) return "\x1b[" + std::to_string(row + 1) + "H";
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  }
  int move_cost(int row, int column) const {
    if (st_.cursor_row == row && st_.cursor_column == column) return 0;
    if (st_.cursor_row == row && column == 0) return 1;
    return static_cast<int>(cup(row, column).size());
  }
  void move_to(int row, int column) {
    if (st_.cursor_row == row && st_.cursor_column == column) return;
    out += st_.cursor_row == row && column == 0 ? "\r" : cup(row, column);
    st_.cursor_row = row;
    st_.cursor_column = column;
  }
  void style(const Style& s) {
    out += sgr(st_.rendition, st_.rendition_known, s, opt_.true_colour);
    st_.rendition = s;
    st_.rendition_known = true;
  }
  // Whether the rendition `current` already draws `cell` as it looks (a blank needs only
  // the right background).
  static bool draws_alike(const Style& current, bool known, const ShownCell& cell) {
    if (!known) return false;
    if (current == cell.style) return true;
    return is_blank(cell) && current.bg == cell.style.bg && !current.reverse && !current.underline;
  }
  // Writes `cell` at the cursor, which stands at (row, column).
  void put(int row, int column, const ShownCell& cell) {
    if (!draws_alike(st_.rendition, st_.rendition_known, cell)) style(cell.style);
    out += cp437_utf8(cell.ch);
    st_.cells[row * columns + column] = cell;
    // With autowrap off the cursor stays on the last column; do not rely on it there.
    st_.cursor_column = column + 1 < columns ? column + 1 : -1;
  }
  // Bytes that rewriting cells [from, to) of `target` would take.
  int fill_cost(Row target, int from, int to) const {
    int cost = 0;
    Style current = st_.rendition;
    bool known = st_.rendition_known;
    for (int c = from; c < to; ++c) {
      if (!draws_alike(current, known, target[c])) {
        cost += static_cast<int>(sgr(current, known, target[c].style, opt_.true_colour).size());
        current = target[c].style;
        known = true;
      }
      cost += static_cast<int>(cp437_utf8(target[c].ch).size());
    }
    return cost;
  }
  const Style& rendition() const { return st_.rendition; }
  const RenderOptions& options() const { return opt_; }

 private:
  TerminalState& st_;
  const RenderOptions& opt_;
};

ShownCell* row_of(TerminalState& st, int row) { return st.cells + row * columns; }

int row_diff(Row shown, Row target) {
  int n = 0;
  for (int c = 0; c < columns; ++c) n += !(shown[c] == target[c]);
  return n;
}

// About the bytes redrawing a row takes: its changed cells, and a move for each run of them.
int row_cost(Row shown, Row target) {
  int cost = 0, gap = columns;
  for (int c = 0; c < columns; ++c) {
    if (shown[c] == target[c]) {
      ++gap;
      continue;
    }
    cost += 1 + (gap > 3 ? 7 : 0);
    gap = 0;
  }
  return cost;
}

// A blank cell as the terminal leaves it after erasing with rendition `s`.
ShownCell erased(const Style& s) {
  ShownCell c{' ', s, true};
  c.style.fg = 0;
  c.style.blink = c.style.underline = c.style.reverse = false;
  return c;
}

// The rendition to erase with so that erased cells look like `fill`: the current one when it
// erases alike (same background, no reverse or underline), else fill's background with the
// foreground that `next` is drawn in, which often saves a change right after.
Style erase_rendition(const ShownCell& fill, const Style& current, bool current_known,
                      const ShownCell& next) {
  if (current_known && current.bg == fill.style.bg && !current.reverse && !current.underline) {
    return current;
  }
  Style s = fill.style;
  s.fg = next.style.fg;
  return s;
}

// The most common look of the blanks among `count` cells from `cells`, so erasing with it
// leaves the fewest cells to draw; `fallback` when there are none.
Style common_blank(const ShownCell* cells, int count, const Style& fallback) {
  std::pair<Style, int> seen[8];
  int kinds = 0;
  for (int i = 0; i < count; ++i) {
    if (!is_blank(cells[i])) continue;
    auto* hit = std::find_if(seen, seen + kinds, [&](auto& p) { return p.first == cells[i].style; });
    if (hit != seen + kinds) {
      ++hit->second;
    } else if (kinds < 8) {
      seen[kinds++] = {cells[i].style, 1};
    }
  }
  if (kinds == 0) return erased(fallback).style;
  return std::max_element(seen, seen + kinds, [](auto& a, auto& b) { return a.second < b.second; })
      ->first;
}

void clear_all(TerminalState& st, Row target, Writer& w) {
  ShownCell fill = erased(common_blank(target, rows * columns, Style{0, 0}));
  const ShownCell* first_glyph = std::find_if_not(target, target + rows * columns, is_blank);
  w.style(erase_rendition(fill, {}, false, first_glyph == target + rows * columns ? fill : *first_glyph));
  w.out += "\x1b[2J";
  std::fill(st.cells, st.cells + rows * columns, fill);
  st.known = true;
}

// Scrolling the text area by `k` lines (up when positive): what it would leave to draw.
int scroll_cost(TerminalState& st, Row target, int k, const ShownCell& fill, int limit) {
  int cost = scroll_overhead + 2 * std::abs(k);
  for (int r = text_top; r < rows && cost < limit; ++r) {
    int source = r + k;
    if (source >= text_top && source < rows) {
      cost += row_cost(row_of(st, source), target + r * columns);
    } else {
      ShownCell blank_row[columns];
      std::fill(blank_row, blank_row + columns, fill);
      cost += row_cost(blank_row, target + r * columns);
    }
  }
  return cost;
}

void apply_scroll(TerminalState& st, int k, const ShownCell& fill, Writer& w) {
  w.style(erase_rendition(fill, st.rendition, st.rendition_known, fill));
  w.out += "\x1b[2;25r";  // margins; this homes the cursor
  st.cursor_row = st.cursor_column = 0;
  w.move_to(k > 0 ? rows - 1 : text_top, 0);
  for (int i = 0; i < std::abs(k); ++i) w.out += k > 0 ? "\x1b" "D" : "\x1b" "M";
  w.out += "\x1b[r";
  st.cursor_row = st.cursor_column = 0;
  ShownCell moved[rows * columns];
  std::copy(st.cells, st.cells + rows * columns, moved);
  for (int r = text_top; r < rows; ++r) {
    int source = r + k;
    ShownCell* dest = row_of(st, r);
    if (source >= text_top && source < rows) {
      std::copy(moved + source * columns, moved + (source + 1) * columns, dest);
    } else {
      std::fill(dest, dest + columns, fill);
    }
  }
  w.special = true;
}

void try_scroll(TerminalState& st, Row target, Writer& w) {
  int before = 0, changed_rows = 0;
  for (int r = text_top; r < rows; ++r) {
    int cost = row_cost(row_of(st, r), target + r * columns);
    before += cost;
    changed_rows += cost > 0;
  }
  if (before <= scroll_overhead || changed_rows < 2) return;
  int best = 0, best_cost = before;
  for (int k = -max_scroll; k <= max_scroll; ++k) {
    if (k == 0) continue;
    int first_new = k > 0 ? rows - k : text_top;
    ShownCell fill = erased(common_blank(target + first_new * columns, std::abs(k) * columns,
                                         w.rendition()));
    int cost = scroll_cost(st, target, k, fill, best_cost);
    if (cost < best_cost) best = k, best_cost = cost;
  }
  if (best == 0) return;
  int first_new = best > 0 ? rows - best : text_top;
  ShownCell fill = erased(common_blank(target + first_new * columns, std::abs(best) * columns,
                                       w.rendition()));
  apply_scroll(st, best, fill, w);
}

// Cells left to draw in [from, 80) if the row's cells from `from` moved by `n` (right when
// positive, by inserting blanks; left when negative, by deleting cells).
int shifted_cost(Row shown, Row target, int from, int n, const ShownCell& fill) {
  int cost = 0;
  for (int c = from; c < columns; ++c) {
    int source = c - n;
    bool exposed = n > 0 ? c < from + n : source >= columns;
    cost += !(target[c] == (exposed ? fill : shown[source]));
  }
  return cost;
}

void try_shift(TerminalState& st, int row, Row target, Writer& w) {
  if (!w.options().shift_cells) return;
  ShownCell* shown = row_of(st, row);
  int from = 0;
  while (from < columns && shown[from] == target[from]) ++from;
  if (from >= columns - 1) return;
  ShownCell fill = erased(is_blank(target[columns - 1]) ? target[columns - 1].style : w.rendition());
  int best = 0, best_cost = shifted_cost(shown, target, from, 0, fill) - 4;
  for (int n = -max_shift; n <= max_shift; ++n) {
    if (n == 0 || std::abs(n) >= columns - from) continue;
    int cost = shifted_cost(shown, target, from, n, fill);
    if (cost < best_cost) best = n, best_cost = cost;
  }
  if (best == 0) return;
  w.move_to(row, from);
  w.style(erase_rendition(fill, st.rendition, st.rendition_known, target[from]));
  fill = erased(w.rendition());
  int n = std::abs(best);
  w.out += "\x1b[" + (n > 1 ? std::to_string(n) : std::string()) + (best > 0 ? "@" : "P");
  ShownCell moved[columns];
  std::copy(shown, shown + columns, moved);
  for (int c = from; c < columns; ++c) {
    int source = c - best;
    bool exposed = best > 0 ? c < from + best : source >= columns;
    shown[c] = exposed ? fill : moved[source];
  }
}

void draw_row(TerminalState& st, int row, Row target, Writer& w) {
  ShownCell* shown = row_of(st, row);
  int c = 0;
  while (c < columns) {
    if (shown[c] == target[c]) {
      ++c;
      continue;
    }
    w.move_to(row, c);
    ++w.runs;
    for (;;) {
      w.put(row, c, target[c]);
      int next = ++c;
      while (next < columns && shown[next] == target[next]) ++next;
      if (next == columns) return;
      // Rewrite a short unchanged gap when that is cheaper than positioning anew.
      if (w.fill_cost(target, c, next) > w.move_cost(row, next)) break;
      while (c < next) w.put(row, c, target[c]), ++c;
    }
  }
}

std::string cursor_shape_bytes(CursorShape shape, bool steady) {
  int n = shape == CursorShape::block ? 1 : shape == CursorShape::bar ? 5 : 3;
  return "\x1b[" + std::to_string(n + (steady ? 1 : 0)) + " q";
}

void place_cursor(TerminalState& st, const Frame& f, const RenderOptions& opt, Writer& w) {
  bool show = f.cursor_shape != CursorShape::hidden && f.cursor_row >= 0 &&
              f.cursor_row < rows && f.cursor_column >= 0 && f.cursor_column < columns;
  if (!show) {
    if (!st.visible_known || st.visible) w.out += "\x1b[?25l";
    st.visible = false;
    st.visible_known = true;
    return;
  }
  w.move_to(f.cursor_row, f.cursor_column);
  if (opt.cursor_shapes && (!st.shape_known || st.shape != f.cursor_shape)) {
    w.out += cursor_shape_bytes(f.cursor_shape, opt.steady_cursor);
  }
  st.shape = f.cursor_shape;
  st.shape_known = true;
  if (!st.visible_known || !st.visible) w.out += "\x1b[?25h";
  st.visible = st.visible_known = true;
}

}  // namespace

std::string render(TerminalState& state, const Frame& frame, const RenderOptions& options) {
  ShownCell target[rows * columns];
  for (int i = 0; i < rows * columns; ++i) target[i] = shown_cell(frame.kind, frame.cells[i]);
  Writer w(state, options);
  if (!state.known) {
    clear_all(state, target, w);
    w.special = true;
  } else {
    try_scroll(state, target, w);
  }
  for (int r = 0; r < rows; ++r) {
    if (row_diff(row_of(state, r), target + r * columns) == 0) continue;
    try_shift(state, r, target + r * columns, w);
    draw_row(state, r, target + r * columns, w);
  }
  place_cursor(state, frame, options, w);
  if (options.synchronized && (w.runs > 1 || w.special)) {
    return "\x1b[?2026h" + w.out + "\x1b[?2026l";
  }
  return std::move(w.out);
}

}  // namespace host
