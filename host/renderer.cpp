// The diff works on cells as they look, so attribute bytes that look alike (blanks of any
// foreground) need no output. The ways of drawing a row (shifting its rest by ICH/DCH or not,
// erasing its blank end by EL or not) and of the whole screen (scrolling the text area by a
// few lines or not) are tried on copies of the terminal state and the fewest bytes win; an
// estimate (cells to draw plus a move per run) only picks which ones to try.
#include "host/renderer.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "host/renderer_writer.hpp"

namespace host {
namespace {

using namespace render_detail;

constexpr int max_scroll = 12;       // lines of scrolling tried
constexpr int max_shift = 8;         // cells of insert/delete tried
constexpr int scroll_overhead = 16;  // estimate: bytes of a scroll's moves and rendition
constexpr int tried = 3;             // scrolls and shifts tried exactly, best estimates first
// A smaller update reaches the terminal in one read, which it draws as a whole anyway.
constexpr std::size_t synchronized_above = 2048;

bool rows_equal(Row shown, Row target) {
  return std::memcmp(shown, target, columns * sizeof(ShownCell)) == 0;
}

// Bit c set where cell c of the two rows differs. Built without branches: the renderer
// compares rows many thousands of times a frame, and rows of new text differ at random.
using CellMask = unsigned __int128;

CellMask changed_cells(Row shown, Row target) {
  std::uint64_t low = 0, high = 0;
  for (int c = 0; c < 64; ++c) low |= static_cast<std::uint64_t>(!(shown[c] == target[c])) << c;
  for (int c = 64; c < columns; ++c) high |= static_cast<std::uint64_t>(!(shown[c] == target[c])) << (c - 64);
  return static_cast<CellMask>(high) << 64 | low;
}

int count_cells(CellMask m) {
  return std::popcount(static_cast<std::uint64_t>(m)) + std::popcount(static_cast<std::uint64_t>(m >> 64));
}

// About the bytes redrawing a row takes: its changed cells, and a move for each run of them
// that follows more than three unchanged cells (or starts the row).
int row_cost(Row shown, Row target) {
  if (rows_equal(shown, target)) return 0;
  const CellMask m = changed_cells(shown, target);
  const CellMask after_gap = m & ~(m << 1 | m << 2 | m << 3 | m << 4);
  return count_cells(m) + 7 * count_cells(after_gap);
}

// The looks of blank cells in the order they first appear, each with its count; looks past
// the eighth are not counted.
struct BlankTally {
  std::pair<Style, int> seen[8];
  int kinds = 0;
  bool dropped = false;  // a look was not counted
  int last = 0;          // blanks come in runs of one look: try the last one first

  void add(const Style& s, int n) {
    if (kinds > 0 && seen[last].first == s) {
      seen[last].second += n;
      return;
    }
    auto* hit = std::find_if(seen, seen + kinds, [&](auto& p) { return p.first == s; });
    if (hit != seen + kinds) {
      hit->second += n;
      last = static_cast<int>(hit - seen);
    } else if (kinds < 8) {
      seen[kinds] = {s, n};
      last = kinds++;
    } else {
      dropped = true;
    }
  }
  // The most counted look (the first seen of those); `fallback` when there are none.
  Style most(const Style& fallback) const {
    if (kinds == 0) return erased(fallback).style;
    return std::max_element(seen, seen + kinds, [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
  }
};

BlankTally tally_blanks(const ShownCell* cells, int count) {
  BlankTally tally;
  for (int i = 0; i < count; ++i)
    if (is_blank(cells[i])) tally.add(cells[i].style, 1);
  return tally;
}

// The most common look of the blanks among `count` cells from `cells`, so erasing with it
// leaves the fewest cells to draw; `fallback` when there are none.
Style common_blank(const ShownCell* cells, int count, const Style& fallback) {
  return tally_blanks(cells, count).most(fallback);
}

// What lines scrolled into the text area look like, for each scroll of up to max_scroll
// lines: the most common look of the blanks on the rows that the lines take. The rows are
// tallied once; a tally of rows in order is the sum of theirs, looks in order of appearance.
class ScrollFills {
 public:
  ScrollFills(Row target, const Style& fallback) {
    BlankTally by_row[rows];
    bool dropped = false;
    for (int r = text_top; r < rows; ++r) {
      by_row[r] = tally_blanks(target + r * columns, columns);
      dropped = dropped || by_row[r].dropped;
    }
    for (int k = -max_scroll; k <= max_scroll; ++k) {
      if (k == 0) continue;
      const int first_new = k > 0 ? rows - k : text_top;
      BlankTally tally;
      if (dropped) tally = tally_blanks(target + first_new * columns, std::abs(k) * columns);
      for (int r = first_new; !dropped && r < first_new + std::abs(k); ++r)
        for (int i = 0; i < by_row[r].kinds; ++i) tally.add(by_row[r].seen[i].first, by_row[r].seen[i].second);
      fills_[k + max_scroll] = erased(tally.most(fallback));
    }
  }
  const ShownCell& operator()(int k) const { return fills_[k + max_scroll]; }

 private:
  ShownCell fills_[2 * max_scroll + 1];
};

// Estimate of the bytes left to draw after scrolling the text area by `k`; counting stops
// once it reaches `bound` (a scroll estimated no cheaper than that is not tried).
int scroll_estimate(const TerminalState& st, Row target, int k, const ShownCell& fill, int bound) {
  ShownCell blank_row[columns];
  std::fill(blank_row, blank_row + columns, fill);
  int cost = scroll_overhead + 2 * std::abs(k);
  for (int r = text_top; r < rows; ++r) {
    int source = r + k;
    Row shown = source >= text_top && source < rows ? st.cells + source * columns : blank_row;
    cost += row_cost(shown, target + r * columns);
    if (cost >= bound) return cost;
  }
  return cost;
}

// A scroll of the text area by `lines` (0: none), the new lines looking like `fill`.
struct Scroll {
  int lines = 0;
  ShownCell fill;
};

// The scrolls worth trying: up to `tried`, best estimate first, each estimated below not
// scrolling.
std::vector<Scroll> scroll_candidates(const TerminalState& st, Row target) {
  int before = 0, changed_rows = 0;
  for (int r = text_top; r < rows; ++r) {
    int cost = row_cost(st.cells + r * columns, target + r * columns);
    before += cost;
    changed_rows += cost > 0;
  }
  std::vector<std::pair<int, int>> found;  // estimate, lines
  if (before <= scroll_overhead || changed_rows < 2) return {};
  const ScrollFills fills(target, st.rendition);
  for (int k = -max_scroll; k <= max_scroll; ++k) {
    if (k == 0) continue;
    int cost = scroll_estimate(st, target, k, fills(k), before);
    if (cost < before) found.emplace_back(cost, k);
  }
  std::sort(found.begin(), found.end());
  std::vector<Scroll> scrolls;
  for (std::size_t i = 0; i < found.size() && i < tried; ++i)
    scrolls.push_back({found[i].second, fills(found[i].second)});
  return scrolls;
}

// Cells left to draw in [from, 80) if the row's cells from `from` moved by `n` (right when
// positive, by inserting blanks; left when negative, by deleting cells). Counting stops once
// it reaches `bound`.
int shifted_cost(Row shown, Row target, int from, int n, const ShownCell& fill,
                 int bound = columns + 1) {
  // Right: the first n cells from `from` are exposed; left: the last -n of the row.
  const int moved_from = n > 0 ? std::min(from + n, columns) : from;
  const int moved_to = n > 0 ? columns : std::max(from, columns + n);
  int cost = 0;
  for (int c = from; c < moved_from; ++c) cost += !(target[c] == fill);
  for (int c = moved_from; c < moved_to && cost < bound; ++c) cost += !(target[c] == shown[c - n]);
  for (int c = moved_to; c < columns && cost < bound; ++c) cost += !(target[c] == fill);
  return cost;
}

// One way of drawing a row: shift its rest by `shift` cells first (0: not), and erase its
// blank end with EL from `erase_from` (columns: never).
struct RowPlan {
  int shift = 0;
  int erase_from = columns;
};

int first_changed(Row shown, Row target, int from) {
  while (from < columns && shown[from] == target[from]) ++from;
  return from;
}

// Where the row's end of blanks of one look begins (columns when it ends in a glyph).
int blank_tail(Row target) {
  int t = columns;
  while (t > 0 && is_blank(target[t - 1]) && target[t - 1] == target[columns - 1]) --t;
  return t;
}

// Runs of changed cells from `c` (a changed cell, or columns), each positioned anew, or
// continued over a short unchanged gap when rewriting it is cheaper than the move. Returns
// the first changed cell at or after `stop` where a run would start or go on (columns when
// the row is done), or columns early once more than `limit` bytes are out.
int draw_runs(Writer& w, int row, Row target, int c, int stop, std::size_t limit) {
  ShownCell* shown = w.row_cells(row);
  while (c < columns) {
    if (c >= stop) return c;
    w.move_to(row, c);
    for (;;) {
      w.put(row, c, target[c]);
      if (w.out.size() > limit) return columns;
      int next = first_changed(shown, target, ++c);
      if (next == columns) return columns;
      if (w.fill_cost(target, c, next) <= w.move_cost(row, next)) {
        while (c < next) w.put(row, c, target[c]), ++c;
      }
      c = next;
      if (c >= stop || w.move_cost(row, c) > 0) break;
    }
  }
  return columns;
}

// Moves the row's rest by `shift` cells (0: not); the first changed cell after that.
int shift_row(Writer& w, int row, Row target, int shift) {
  ShownCell* shown = w.row_cells(row);
  if (shift != 0) {
    int from = first_changed(shown, target, 0);
    ShownCell fill = erased(is_blank(target[columns - 1]) ? target[columns - 1].style : w.st.rendition);
    w.shift(row, from, shift, fill, target[from]);
  }
  return first_changed(shown, target, 0);
}

void draw_plan(Writer& w, int row, Row target, const RowPlan& plan,
               std::size_t limit = std::string::npos) {
  int c = draw_runs(w, row, target, shift_row(w, row, target, plan.shift), plan.erase_from, limit);
  if (c < columns) w.erase_tail(row, c, target[c]);
}

// The plans worth trying: no shift and the best estimated shifts, each with and without EL.
std::vector<RowPlan> row_plans(TerminalState& st, int row, Row target, const RenderOptions& opt) {
  Row shown = st.cells + row * columns;
  std::vector<std::pair<int, int>> shifts{{0, 0}};  // estimate, cells
  int from = first_changed(shown, target, 0);
  ShownCell fill = erased(is_blank(target[columns - 1]) ? target[columns - 1].style : st.rendition);
  // Shifting a row that is all `fill` from `from` on changes nothing: no shift can help.
  const bool all_fill = std::all_of(shown + from, shown + columns, [&](const ShownCell& c) { return c == fill; });
  if (opt.shift_cells && from < columns - 1 && !all_fill) {
    int plain = shifted_cost(shown, target, from, 0, fill);
    for (int n = -max_shift; n <= max_shift; ++n) {
      if (n == 0 || std::abs(n) >= columns - from) continue;
      int cost = shifted_cost(shown, target, from, n, fill, plain - 4);
      if (cost + 4 < plain) shifts.emplace_back(cost, n);
    }
    std::sort(shifts.begin() + 1, shifts.end());
    if (shifts.size() > tried + 1) shifts.resize(tried + 1);
  }
  // EL, too, reaches past column 80; on a wider terminal it would colour what lies right of
  // the screen.
  int tail = opt.shift_cells ? blank_tail(target) : columns;
  std::vector<RowPlan> plans;
  for (auto& s : shifts) {
    plans.push_back({s.second, columns});
    if (tail < columns) plans.push_back({s.second, tail});
  }
  return plans;
}

// What drawing a row changes in the terminal state: its modes and that row's cells.
struct RowSnapshot {
  TerminalModes modes;
  ShownCell cells[columns];

  RowSnapshot(const TerminalState& st, int row) : modes(st) {
    std::copy_n(st.cells + row * columns, columns, cells);
  }
  void restore(TerminalState& st, int row) const {
    static_cast<TerminalModes&>(st) = modes;
    std::copy_n(cells, columns, st.cells + row * columns);
  }
};

// Draws the row by the plan that sends the fewest bytes (the first of those). Each plan is
// tried from the same start; only the row and the modes need putting back between the
// trials, and a trial stops once it has sent as many bytes as the best so far. A plan with
// EL draws as the same shift without it up to the row's blank end: that part is drawn once.
void draw_row(Writer& w, int row, Row target, const RenderOptions& opt) {
  std::vector<RowPlan> plans = row_plans(w.st, row, target, opt);
  if (plans.size() == 1) return draw_plan(w, row, target, plans[0]);
  const RowSnapshot start(w.st, row);
  RowSnapshot best = start;
  std::string best_out;
  bool have_best = false;
  auto limit = [&] { return have_best ? best_out.size() - 1 : std::string::npos; };
  auto offer = [&](const std::string& out) {
    if (have_best && out.size() >= best_out.size()) return;
    best = RowSnapshot(w.st, row);
    best_out = out;
    have_best = true;
  };
  for (std::size_t i = 0; i < plans.size(); ++i) {
    start.restore(w.st, row);
    Writer tw(w.st, opt);
    const bool with_el_next = i + 1 < plans.size() && plans[i + 1].shift == plans[i].shift;
    if (!with_el_next) {
      draw_plan(tw, row, target, plans[i], limit());
      offer(tw.out);
      continue;
    }
    const int tail = plans[++i].erase_from;
    const int c = draw_runs(tw, row, target, shift_row(tw, row, target, plans[i].shift), tail, limit());
    const RowSnapshot middle(w.st, row);
    const std::string prefix = tw.out;
    draw_runs(tw, row, target, c, columns, limit());
    offer(tw.out);
    middle.restore(w.st, row);
    tw.out = prefix;
    if (c < columns) tw.erase_tail(row, c, target[c]);
    offer(tw.out);
  }
  best.restore(w.st, row);
  w.out += best_out;
}

std::string cursor_shape_bytes(CursorShape shape, bool steady) {
  int n = shape == CursorShape::block ? 1 : shape == CursorShape::bar ? 5 : 3;
  return "\x1b[" + std::to_string(n + (steady ? 1 : 0)) + " q";
}

void place_cursor(const Frame& f, const RenderOptions& opt, Writer& w) {
  TerminalState& st = w.st;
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

void clear_for(Writer& w, Row target) {
  ShownCell fill = erased(common_blank(target, rows * columns, Style{0, 0}));
  const ShownCell* first_glyph = std::find_if_not(target, target + rows * columns, is_blank);
  w.clear(fill, first_glyph == target + rows * columns ? fill : *first_glyph);
}

// The whole update after `scroll`, or nothing once it grows past `limit` bytes: output only
// grows, so such a trial can no longer win.
std::optional<std::string> draw_frame(TerminalState& st, Row target, const Frame& frame,
                                      const Scroll& scroll, const RenderOptions& opt,
                                      std::size_t limit) {
  Writer w(st, opt);
  if (!st.known) {
    clear_for(w, target);
  } else if (scroll.lines != 0) {
    w.scroll(scroll.lines, scroll.fill);
  }
  for (int r = 0; r < rows; ++r) {
    if (!rows_equal(w.row_cells(r), target + r * columns)) draw_row(w, r, target + r * columns, opt);
    if (w.out.size() > limit) return std::nullopt;
  }
  place_cursor(frame, opt, w);
  if (w.out.size() > limit) return std::nullopt;
  return std::move(w.out);
}

}  // namespace

std::string render(TerminalState& state, const Frame& frame, const RenderOptions& options) {
  ShownCell target[rows * columns];
  shown_cells(frame.kind, frame.cells, rows * columns, target);
  std::vector<Scroll> scrolls = state.known ? scroll_candidates(state, target) : std::vector<Scroll>{};
  // The scrolls are tried first, so that the bytes of the best bound every later trial. A
  // scroll wins only by fewer bytes than those before it; not scrolling wins a tie.
  constexpr std::size_t unbounded = std::string::npos;
  TerminalState best = state;
  std::optional<std::string> out;
  for (const Scroll& scroll : scrolls) {
    TerminalState trial = state;
    std::optional<std::string> bytes =
        draw_frame(trial, target, frame, scroll, options, out ? out->size() - 1 : unbounded);
    if (bytes) best = trial, out = std::move(bytes);
  }
  TerminalState plain = state;
  std::optional<std::string> bytes = draw_frame(plain, target, frame, {}, options, out ? out->size() : unbounded);
  if (bytes) best = plain, out = std::move(bytes);
  state = best;
  if (options.synchronized && out->size() > synchronized_above) {
    return "\x1b[?2026h" + *out + "\x1b[?2026l";
  }
  return std::move(*out);
}

}  // namespace host
