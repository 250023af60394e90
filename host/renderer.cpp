// The diff works on cells as they look, so attribute bytes that look alike (blanks of any
// foreground) need no output. The ways of drawing a row (shifting its rest by ICH/DCH or not,
// erasing its blank end by EL or not) and of the whole screen (scrolling the text area by a
// few lines or not) are tried on copies of the terminal state and the fewest bytes win; an
// estimate (cells to draw plus a move per run) only picks which ones to try, and a least
// count of the bytes still to send ends a trial that can no longer win.
#include "host/renderer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/cell_rows.hpp"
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

// The blanks of one row tallied, its cells also given packed: at once when they all look
// alike (in program text they mostly do).
BlankTally tally_row_blanks(Row cells, const PackedRow& packed) {
  const CellMask blanks = cells_where(packed.data(), blank_bits, ' ');
  if (blanks == 0) return {};
  const int first = first_cell(blanks);
  if ((blanks & ~cells_where(packed.data(), 0xFFFFFFFFu, packed[first])) != 0) return tally_blanks(cells, columns);
  BlankTally tally;
  tally.add(cells[first].style, count_cells(blanks));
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
  ScrollFills(Row target, const PackedScreen& packed, const Style& fallback) {
    BlankTally by_row[rows];
    bool dropped = false;
    for (int r = text_top; r < rows; ++r) {
      by_row[r] = tally_row_blanks(target + r * columns, packed.row[r]);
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
int scroll_estimate(const PackedScreen& shown, const PackedScreen& target, int k,
                    const ShownCell& fill, int bound) {
  PackedRow blank_row;
  blank_row.fill(packed(fill));
  int cost = scroll_overhead + 2 * std::abs(k);
  for (int r = text_top; r < rows; ++r) {
    int source = r + k;
    cost += row_cost(source >= text_top && source < rows ? shown.row[source] : blank_row, target.row[r]);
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
// scrolling. Only updates of two text rows or more may scroll.
std::vector<Scroll> scroll_candidates(const TerminalState& st, Row target, const PackedScreen& shown,
                                      const PackedScreen& wanted) {
  int before = 0;
  for (int r = text_top; r < rows; ++r) before += row_cost(shown.row[r], wanted.row[r]);
  if (before <= scroll_overhead) return {};
  std::vector<std::pair<int, int>> found;  // estimate, lines
  const ScrollFills fills(target, wanted, st.rendition);
  // Once `tried` scrolls are found, a later one (more lines, so it loses a tie) must be
  // estimated below the last of the best of them.
  int bound = before;
  for (int k = -max_scroll; k <= max_scroll; ++k) {
    if (k == 0) continue;
    const int cost = scroll_estimate(shown, wanted, k, fills(k), bound);
    if (cost >= bound) continue;
    found.emplace_back(cost, k);
    if (found.size() < tried) continue;
    std::nth_element(found.begin(), found.begin() + (tried - 1), found.end());
    bound = found[tried - 1].first;
  }
  std::sort(found.begin(), found.end());
  std::vector<Scroll> scrolls;
  for (std::size_t i = 0; i < found.size() && i < tried; ++i)
    scrolls.push_back({found[i].second, fills(found[i].second)});
  return scrolls;
}

// For each shift of the row's cells by n (right when positive, by inserting blanks; left when
// negative, by deleting cells; 0: none) of up to max_shift cells, the cells that then differ
// from the target; of a shifted row only the cells that moved (moved_cells) count.
class ShiftedDiffs {
 public:
  ShiftedDiffs(const PackedRow& shown, const PackedRow& target) {
    std::uint32_t padded[max_shift + columns + max_shift];  // the shown row, room to move
    std::fill_n(padded, max_shift, 0u);  // unlike every wanted cell, whose `known` bit is set
    std::copy(shown.begin(), shown.end(), padded + max_shift);
    std::fill_n(padded + max_shift + columns, max_shift, 0u);
    fill_by_shift(padded, target.data());
  }
  CellMask operator[](int n) const { return by_shift_[n + max_shift]; }

 private:
  void fill_by_shift(const std::uint32_t* padded, const std::uint32_t* target) {
#if defined(__x86_64__)
    if (processor_compares_sixteen) return fill_by_sixteen(padded, target);
#endif
    for (int n = -max_shift; n <= max_shift; ++n)
      by_shift_[n + max_shift] = changed_cells(target, padded + max_shift - n);
  }
#if defined(__x86_64__)
  [[gnu::target("avx512f")]] void fill_by_sixteen(const std::uint32_t* padded, const std::uint32_t* target) {
    for (int n = -max_shift; n <= max_shift; ++n)
      by_shift_[n + max_shift] = changed_cells_by_sixteen(target, padded + max_shift - n);
  }
#endif

  CellMask by_shift_[2 * max_shift + 1];
};

// The cells that a shift by `n` of the row's cells from `from` fills with cells of the row:
// right, the first n cells from `from` are exposed; left, the last -n of the row.
CellMask moved_cells(int n, int from) {
  const int moved_from = n > 0 ? std::min(from + n, columns) : from;
  const int moved_to = n > 0 ? columns : std::max(from, columns + n);
  return cells_between(moved_from, moved_to);
}

// Whether a shift by `n` of the row's cells from `from` is one to weigh: up to max_shift cells,
// and fewer than the cells that move.
bool shift_weighed(int n, int from) { return n != 0 && std::abs(n) < columns - from; }

// The cells of [from, columns) left to draw after shifting the row's cells from `from` by `n`:
// the moved ones that differ, and those of `exposed` among the cells the shift exposes.
CellMask cells_left(const ShiftedDiffs& diffs, int n, int from, CellMask exposed) {
  const CellMask moved = moved_cells(n, from);
  return ((exposed & ~moved) | (diffs[n] & moved)) & cells_between(from, columns);
}

// The cells left to draw in [from, end) if the row's cells from `from` moved by `n`. The
// cells exposed by a shift look like `fill`.
class ShiftCosts {
 public:
  ShiftCosts(const ShiftedDiffs& diffs, const PackedRow& target, std::uint32_t fill, int from)
      : diffs_(diffs), from_(from) {
    PackedRow fill_row;
    fill_row.fill(fill);
    unlike_fill_ = changed_cells(target.data(), fill_row.data());
  }

  CellMask left(int n) const { return cells_left(diffs_, n, from_, unlike_fill_); }
  int cost(int n) const { return count_cells(left(n)); }

 private:
  const ShiftedDiffs& diffs_;
  CellMask unlike_fill_;
  int from_;
};

// A row as shown and as wanted, packed, and its shifted differences: taken from the update's
// own when it has them, else worked out when first asked for (most rows need none).
class PackedPair {
 public:
  PackedPair(Row shown, Row target, const PackedRow* shown_packed, const PackedRow* target_packed,
             const ShiftedDiffs* diffs)
      : shown_cells_(shown), target_cells_(target), shown_(shown_packed), target_(target_packed),
        diffs_(diffs) {}
  const PackedRow& shown() const { return get(shown_, shown_cells_, own_shown_); }
  const PackedRow& target() const { return get(target_, target_cells_, own_target_); }
  const ShiftedDiffs& diffs() const {
    if (diffs_ == nullptr) diffs_ = &own_diffs_.emplace(shown(), target());
    return *diffs_;
  }

 private:
  static const PackedRow& get(const PackedRow*& p, Row cells, PackedRow& own) {
    if (p == nullptr) pack_row(cells, own), p = &own;
    return *p;
  }
  Row shown_cells_, target_cells_;
  mutable const PackedRow* shown_;
  mutable const PackedRow* target_;
  mutable const ShiftedDiffs* diffs_;
  mutable PackedRow own_shown_, own_target_;
  mutable std::optional<ShiftedDiffs> own_diffs_;
};

// One way of drawing a row: shift its rest by `shift` cells first (0: not), and erase its
// blank end with EL from `erase_from` (columns: never).
struct RowPlan {
  int shift = 0;
  int erase_from = columns;
  // Bytes the plan sends at least after the move to its first cell: with a shift, its CSI
  // and a byte for each cell left to draw, or EL for those at the blank end.
  int least = 0;
};

int first_changed(Row shown, Row target, int from) {
  while (from < columns && shown[from] == target[from]) ++from;
  return from;
}

// The fewest bytes that drawing the cells of `m` takes, the cursor on its first: a byte for
// each, and for each gap between them a byte a cell up to three (rewriting the gap, or a
// move over it). Fewer cells never take more.
int least_run_bytes(CellMask m) {
  if (m == 0) return 0;
  const CellMask in_gaps = ~m & cells_between(0, last_cell(m));
  return count_cells(m) + count_cells((m << 1 | m << 2 | m << 3) & in_gaps);
}

// The same with the cells from `tail` on erased instead by EL (three bytes) at the first of
// them; as least_run_bytes when none of them is to draw (EL is then not sent).
int least_el_bytes(CellMask m, int tail) {
  const CellMask in_tail = m & cells_between(tail, columns);
  if (in_tail == 0) return least_run_bytes(m);
  return least_run_bytes((m & ~in_tail) | (in_tail & -in_tail)) - 1 + 3;
}

// The fewer of the two.
int least_plan_bytes(CellMask m, int tail) { return std::min(least_run_bytes(m), least_el_bytes(m, tail)); }

// The fewest bytes of a plan that shifts the row's cells from `from` by `n` and then draws
// the cells of `left`, with EL from `tail` or without: the shift's CSI (its count has one
// digit), then the runs from the cursor, which the shift leaves at `from`; counted as a run
// from there, a byte fewer when that cell itself is not to draw.
int least_shift_bytes(int n, CellMask left, int from, int tail, bool with_el) {
  const CellMask cursor = CellMask{1} << from;
  const CellMask m = left | cursor;
  const int csi = std::abs(n) > 1 ? 4 : 3;
  return csi + (with_el ? least_el_bytes(m, tail) : least_run_bytes(m)) - ((left & cursor) == 0 ? 1 : 0);
}

// What drawing a row takes at least, and where it may leave the cursor.
struct RowLeast {
  int bytes = 0;
  // The cursor's column after each unshifted plan: after the last changed cell (-1 at the
  // row's end, where the column is not relied on), or at the EL of the blank end (-1: no plan
  // erases). Where a shifted plan may draw the row, it may leave the cursor anywhere.
  int after_last = -1, at_el = -1;
  bool may_shift = false;
};

// The fewest bytes that any way of drawing the row sends (row_plans), its move into the row
// and its renditions aside: the cells left to draw by each plan, with or without EL, and
// three for a shift's CSI. `glyphs` are the target's cells other than blanks: a shift may
// expose blanks of any look, but never a glyph. Only shifts that row_plans may try count.
RowLeast least_row(const ShiftedDiffs& diffs, CellMask glyphs, int tail, const RenderOptions& opt) {
  const CellMask changed = diffs[0];
  RowLeast least;
  if (changed == 0) return least;
  const int after = last_cell(changed) + 1;
  least.after_last = after < columns ? after : -1;
  if (!opt.shift_cells) {
    least.bytes = least_run_bytes(changed);
    return least;
  }
  const CellMask in_tail = changed & cells_between(tail, columns);
  if (in_tail != 0) least.at_el = first_cell(in_tail);
  least.bytes = least_plan_bytes(changed, tail);
  const int from = first_cell(changed);
  if (from >= columns - 1) return least;
  const int plain = count_cells(changed);
  for (int n = -max_shift; n <= max_shift; ++n) {
    if (!shift_weighed(n, from)) continue;
    const CellMask left = cells_left(diffs, n, from, glyphs);
    // Fewer than the cells a shift leaves, so a shift that row_plans passes over is skipped.
    if (count_cells(left) + 4 >= plain) continue;
    least.may_shift = true;
    if (least.bytes <= 3) continue;  // no plan sends fewer bytes than a shift's CSI
    least.bytes = std::min({least.bytes, least_shift_bytes(n, left, from, tail, false),
                            least_shift_bytes(n, left, from, tail, true)});
  }
  return least;
}

// The fewest bytes of the move from where drawing row `row` leaves the cursor (`least`) to
// (to_row, column).
int least_move_after(const RowLeast& least, int row, int to_row, int column) {
  TerminalModes at;
  at.cursor_row = row;
  at.cursor_exact = true;
  at.cursor_column = least.may_shift ? column : least.after_last;
  int bytes = move_cost(at, to_row, column);
  if (!least.may_shift && least.at_el >= 0) {
    at.cursor_column = least.at_el;
    bytes = std::min(bytes, move_cost(at, to_row, column));
  }
  return bytes;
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
      ++c;
      // The changed cells that follow in the same rendition, while the cursor stands on each
      // (the run goes on over them below, one by one).
      if (w.st.cursor_exact) c = w.put_run(row, c, stop, target);
      if (w.out.size() > limit) return columns;
      int next = first_changed(shown, target, c);
      if (next == columns) return columns;
      // The next cell changed too and the cursor stands on it: the run goes on, as the
      // costs below would decide.
      if (next == c && c < stop && w.st.cursor_exact) continue;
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
struct RowPlans {
  RowPlan plan[2 * (tried + 1)];
  int count = 0;
  int from = 0;  // the row's first changed cell: no plan changes the cells before it
};

RowPlans row_plans(TerminalState& st, int row, Row target, const PackedPair& packed_rows,
                   const RenderOptions& opt) {
  Row shown = st.cells + row * columns;
  // EL, too, reaches past column 80; on a wider terminal it would colour what lies right of
  // the screen.
  const int tail = opt.shift_cells ? blank_tail(packed_rows.target()) : columns;
  struct Shift {
    int estimate, cells;
    int least, least_with_el;  // bytes at least without EL and with it (RowPlan::least)
  };
  Shift shifts[2 * max_shift + 1];  // [0]: no shift; filled as found
  shifts[0] = {0, 0, 0, 0};
  int found = 1;
  int from = first_changed(shown, target, 0);
  ShownCell fill = erased(is_blank(target[columns - 1]) ? target[columns - 1].style : st.rendition);
  // Shifting a row that is all `fill` from `from` on changes nothing: no shift can help.
  const CellMask like_fill = cells_where(packed_rows.shown().data(), 0xFFFFFFFFu, packed(fill));
  const bool all_fill = (~like_fill & cells_between(from, columns)) == 0;
  if (opt.shift_cells && from < columns - 1 && !all_fill) {
    const ShiftCosts costs(packed_rows.diffs(), packed_rows.target(), packed(fill), from);
    int plain = costs.cost(0);
    for (int n = -max_shift; n <= max_shift; ++n) {
      if (!shift_weighed(n, from)) continue;
      int cost = costs.cost(n);
      if (cost + 4 < plain) shifts[found++] = {cost, n, 0, 0};
    }
    std::sort(shifts + 1, shifts + found, [](const Shift& a, const Shift& b) {
      return std::pair(a.estimate, a.cells) < std::pair(b.estimate, b.cells);
    });
    found = std::min(found, tried + 1);
    for (int i = 1; i < found; ++i) {
      Shift& s = shifts[i];
      s.least = least_shift_bytes(s.cells, costs.left(s.cells), from, tail, false);
      s.least_with_el = least_shift_bytes(s.cells, costs.left(s.cells), from, tail, true);
    }
  }
  RowPlans plans;
  plans.from = from;
  for (int i = 0; i < found; ++i) {
    const Shift& s = shifts[i];
    plans.plan[plans.count++] = {s.cells, columns, s.least};
    // Unshifted, EL has nothing to erase where the blank end shows already what it should:
    // that plan would send the same bytes as the one without it.
    const bool tail_to_erase = s.cells != 0 || first_changed(shown, target, tail) < columns;
    if (tail < columns && tail_to_erase)
      plans.plan[plans.count++] = {s.cells, tail, s.least_with_el};
  }
  return plans;
}

// The output of a row's trials, kept from row to row so that it is allocated once.
struct RowTrialBuffers {
  std::string trial, best;
};

// What drawing a row changes in the terminal state: its modes and that row's cells from the
// first that the drawing may change.
struct RowSnapshot {
  TerminalModes modes;
  std::uint64_t cells[columns];  // as words: left uninitialised where no cell is kept
  int row, from;

  RowSnapshot(int row_, int from_) : row(row_), from(from_) {}
  RowSnapshot(const TerminalState& st, int row_, int from_) : row(row_), from(from_) { take(st); }
  void take(const TerminalState& st) {
    modes = st;
    copy_words(cells + from, st.cells + row * columns + from, columns - from);
  }
  void restore(TerminalState& st) const {
    static_cast<TerminalModes&>(st) = modes;
    copy_words(st.cells + row * columns + from, cells + from, columns - from);
  }
};

// Draws the row by the plan that sends the fewest bytes (the first of those). Each plan is
// tried from the same start; only the row and the modes need putting back between the
// trials, and a trial stops once it has sent as many bytes as the best so far. A plan with
// EL draws as the same shift without it up to the row's blank end: that part is drawn once.
void draw_row(Writer& w, int row, Row target, const PackedPair& packed_rows, const RenderOptions& opt,
              RowTrialBuffers& buffers) {
  const RowPlans plans = row_plans(w.st, row, target, packed_rows, opt);
  if (plans.count == 1) return draw_plan(w, row, target, plans.plan[0]);
  const int from = plans.from;
  const RowSnapshot start(w.st, row, from);
  RowSnapshot best(row, from);  // taken by the first plan drawn, which nothing rules out
  std::string& best_out = buffers.best;
  best_out.clear();
  bool have_best = false;
  auto limit = [&] { return have_best ? best_out.size() - 1 : std::string::npos; };
  auto offer = [&](const std::string& out) {
    if (have_best && out.size() >= best_out.size()) return;
    best.take(w.st);
    best_out.assign(out);
    have_best = true;
  };
  Writer tw(w.st, opt);  // one for every trial
  tw.out.swap(buffers.trial);
  // Once a plan has been drawn, one that cannot send fewer bytes is not tried.
  auto hopeless = [&](const RowPlan& plan) {
    return have_best && w.move_cost(row, from) + plan.least >= static_cast<int>(best_out.size());
  };
  for (int i = 0; i < plans.count; ++i) {
    start.restore(w.st);
    tw.out.clear();
    const RowPlan& plan = plans.plan[i];
    const bool with_el_next = i + 1 < plans.count && plans.plan[i + 1].shift == plan.shift;
    if (hopeless(plan) && (!with_el_next || hopeless(plans.plan[i + 1]))) {
      i += with_el_next;
      continue;
    }
    if (!with_el_next) {
      draw_plan(tw, row, target, plan, limit());
      offer(tw.out);
      continue;
    }
    const int tail = plans.plan[++i].erase_from;
    const int c = draw_runs(tw, row, target, shift_row(tw, row, target, plan.shift), tail, limit());
    const RowSnapshot middle(w.st, row, from);
    const std::size_t prefix = tw.out.size();
    draw_runs(tw, row, target, c, columns, limit());
    offer(tw.out);
    middle.restore(w.st);
    tw.out.resize(prefix);
    if (c < columns) tw.erase_tail(row, c, target[c]);
    offer(tw.out);
  }
  best.restore(w.st);
  w.out += best_out;
  buffers.trial.swap(tw.out);
}

std::string cursor_shape_bytes(CursorShape shape, bool steady) {
  int n = shape == CursorShape::block ? 1 : shape == CursorShape::bar ? 5 : 3;
  return "\x1b[" + std::to_string(n + (steady ? 1 : 0)) + " q";
}

bool cursor_shown(const Frame& f) {
  return f.cursor_shape != CursorShape::hidden && f.cursor_row >= 0 && f.cursor_row < rows &&
         f.cursor_column >= 0 && f.cursor_column < columns;
}

void place_cursor(const Frame& f, const RenderOptions& opt, Writer& w) {
  TerminalState& st = w.st;
  if (!cursor_shown(f)) {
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

// The text rows of the update packed once for all its trials: as the terminal showed them
// before it, and as wanted.
struct PackedScreens {
  PackedScreen before, wanted;
  CellMask glyphs[rows];  // of each wanted row, the cells other than blanks
  int tail[rows];         // of each wanted row, where its blank end begins (blank_tail)

  PackedScreens(Row shown, Row target) : before(shown), wanted(target) {
    for (int r = text_top; r < rows; ++r) {
      glyphs[r] = glyph_cells(wanted.row[r]);
      tail[r] = blank_tail(wanted.row[r]);
    }
  }
};

// For each row r, the fewest bytes that drawing it and the rows below it takes, the moves
// between those rows and the one to the cursor's place included, and where the next move
// from the cursor goes: the first of those rows that has cells to draw, else the cursor's
// place.
struct Bounds {
  int rest[rows + 1] = {};
  int next_row[rows + 1];  // rows: no move (no row to draw, the cursor hidden)
  int next_column[rows + 1];
};

// The bounds of the text rows, whose packed forms `shown` gives. Counting stops (nothing) as
// soon as the rows counted exceed `limit`.
template <typename ShownRow>
std::optional<Bounds> least_bytes_from(const PackedScreens& packed, const ShownRow& shown, const Frame& frame,
                                       const RenderOptions& opt, std::size_t limit,
                                       std::optional<ShiftedDiffs>* diffs) {
  Bounds b;
  b.next_row[rows] = cursor_shown(frame) ? frame.cursor_row : rows;
  b.next_column[rows] = frame.cursor_column;
  for (int r = rows - 1; r >= text_top; --r) {
    const ShiftedDiffs& row_diffs = diffs[r].emplace(*shown(r), packed.wanted.row[r]);
    const RowLeast least = least_row(row_diffs, packed.glyphs[r], packed.tail[r], opt);
    const int below = b.next_row[r + 1];
    const int move = least.bytes > 0 && below < rows ? least_move_after(least, r, below, b.next_column[r + 1]) : 0;
    b.rest[r] = b.rest[r + 1] + least.bytes + move;
    if (static_cast<std::size_t>(b.rest[r]) > limit) return std::nullopt;
    b.next_row[r] = least.bytes > 0 ? r : below;
    b.next_column[r] = least.bytes > 0 ? first_cell(row_diffs[0]) : b.next_column[r + 1];
  }
  for (int r = text_top; r-- > 0;) {
    b.rest[r] = b.rest[text_top];
    b.next_row[r] = b.next_row[text_top];
    b.next_column[r] = b.next_column[text_top];
  }
  return b;
}

// The whole update after `scroll`, or nothing once it grows past `limit` bytes: output only
// grows, so such a trial can no longer win. `packed` (none before the first clear) gives the
// text rows packed: after scrolling by k, row r shows what row r + k showed, or blanks.
std::optional<std::string> draw_frame(TerminalState& st, Row target, const Frame& frame,
                                      const Scroll& scroll, const RenderOptions& opt,
                                      std::size_t limit, const PackedScreens* packed,
                                      RowTrialBuffers& buffers) {
  Writer w(st, opt);
  if (!st.known) {
    clear_for(w, target);
  } else if (scroll.lines != 0) {
    w.scroll(scroll.lines, scroll.fill);
  }
  PackedRow blank_row;
  if (packed != nullptr && scroll.lines != 0)
    blank_row.fill(render_detail::packed(w.row_cells(scroll.lines > 0 ? rows - 1 : text_top)[0]));
  auto shown_packed = [&](int r) -> const PackedRow* {
    if (packed == nullptr || r < text_top) return nullptr;
    const int source = r + scroll.lines;
    return source >= text_top && source < rows ? &packed->before.row[source] : &blank_row;
  };
  // A trial with a bound gives up as soon as the rows still to draw cannot fit in it, the move
  // from the cursor to the first of them counted exactly.
  std::optional<Bounds> bounds;
  std::optional<ShiftedDiffs> diffs[rows];
  if (packed != nullptr && limit != std::string::npos) {
    if (w.out.size() > limit) return std::nullopt;
    bounds = least_bytes_from(*packed, shown_packed, frame, opt, limit - w.out.size(), diffs);
    if (!bounds) return std::nullopt;
  }
  auto beyond_limit = [&](int r) {  // once rows [0, r) are drawn
    if (!bounds) return false;
    const int next = bounds->next_row[r];
    const int move = next < rows ? w.move_cost(next, bounds->next_column[r]) : 0;
    return w.out.size() + bounds->rest[r] + move > limit;
  };
  for (int r = 0; r < rows; ++r) {
    if (!rows_equal(w.row_cells(r), target + r * columns)) {
      const PackedRow* wanted = packed != nullptr && r >= text_top ? &packed->wanted.row[r] : nullptr;
      const ShiftedDiffs* row_diffs = diffs[r] ? &*diffs[r] : nullptr;
      draw_row(w, r, target + r * columns,
               PackedPair(w.row_cells(r), target + r * columns, shown_packed(r), wanted, row_diffs), opt,
               buffers);
    }
    if (beyond_limit(r + 1)) return std::nullopt;
  }
  place_cursor(frame, opt, w);
  if (w.out.size() > limit) return std::nullopt;
  return std::move(w.out);
}

// The update as sent: wrapped in synchronized output when it is too large for one read.
std::string finish(std::string out, const RenderOptions& options) {
  if (options.synchronized && out.size() > synchronized_above) {
    return "\x1b[?2026h" + out + "\x1b[?2026l";
  }
  return out;
}

}  // namespace

std::string render(TerminalState& state, const Frame& frame, const RenderOptions& options) {
  ShownCell target[rows * columns];
  shown_cells(frame.kind, frame.cells, rows * columns, target);
  int changed_rows = 0;
  for (int r = text_top; state.known && r < rows; ++r)
    changed_rows += !rows_equal(state.cells + r * columns, target + r * columns);
  std::optional<PackedScreens> packed;
  if (changed_rows >= 2) packed.emplace(state.cells, target);
  const PackedScreens* screens = packed ? &*packed : nullptr;
  RowTrialBuffers buffers;
  std::vector<Scroll> scrolls =
      screens != nullptr ? scroll_candidates(state, target, screens->before, screens->wanted) : std::vector<Scroll>{};
  // Without a scroll to try, the one way is drawn on the state itself.
  if (scrolls.empty())
    return finish(*draw_frame(state, target, frame, {}, options, std::string::npos, screens, buffers), options);
  // The scrolls are tried first, so that the bytes of the best bound every later trial. A
  // scroll wins only by fewer bytes than those before it; not scrolling wins a tie. Each
  // scroll is drawn on a copy of the state, in the slot that does not hold the best so far.
  std::optional<TerminalState> trials[2];
  int best = -1;
  std::optional<std::string> out;
  auto attempt = [&](const Scroll& scroll, std::size_t limit) {
    const int slot = best == 0 ? 1 : 0;
    trials[slot] = state;
    std::optional<std::string> bytes = draw_frame(*trials[slot], target, frame, scroll, options, limit, screens, buffers);
    if (bytes) best = slot, out = std::move(bytes);
  };
  for (const Scroll& scroll : scrolls) attempt(scroll, out ? out->size() - 1 : std::string::npos);
  // Not scrolling comes last and is drawn on the state itself: when it wins (it seldom does)
  // nothing is copied, and when it does not, the best trial replaces what it drew.
  if (std::optional<std::string> plain = draw_frame(state, target, frame, {}, options, out->size(), screens, buffers))
    return finish(std::move(*plain), options);
  state = *trials[best];
  return finish(std::move(*out), options);
}

}  // namespace host
