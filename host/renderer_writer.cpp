// Moves are chosen by their exact bytes among CUP, CR, LF, BS and the relative CSI moves.
// A glyph outside printable ASCII may be drawn wide by some terminals, so after one the
// column is trusted only from a CUP or a CR: relative moves never carry such an error on.
#include "host/renderer_writer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/cp437.hpp"

namespace host::render_detail {
namespace {

constexpr int bottom = rows - 1;

// The sequences are appended to the output as they are chosen: a frame makes thousands of
// moves while its ways of drawing are tried, and no move needs a string of its own.
void append_number(std::string& out, int n) {
  char digits[12];
  int i = 0;
  do digits[i++] = static_cast<char>('0' + n % 10), n /= 10;
  while (n > 0);
  while (i > 0) out.push_back(digits[--i]);
}

void append_csi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n > 1) append_number(out, n);
  out.push_back(final);
}

void append_cup(std::string& out, int row, int column) {
  out += "\x1b[";
  if (row != 0 || column != 0) append_number(out, row + 1);
  if (column != 0) out.push_back(';'), append_number(out, column + 1);
  out.push_back('H');
}

// Rows by LF or CUD/CUU, column kept. LF never scrolls here (only the bottom row does, and it
// is never left downwards). CUU cannot leave the scrolling region for the status row; such a
// move is never chosen (vertical_length refuses it).
void append_vertical(std::string& out, int from, int to) {
  const int d = to - from;
  if (d > 0 && d <= 3) out.append(static_cast<std::size_t>(d), '\n');
  else if (d > 0) append_csi(out, d, 'B');
  else if (d < 0) append_csi(out, -d, 'A');
}

// Columns from `from` (-1: unknown or not trusted), by BS or CUF/CUB; by_cr: from column 0
// after a CR.
void append_horizontal(std::string& out, int from, int to, bool by_cr) {
  if (by_cr) {
    if (to > 0) append_csi(out, to, 'C');
    return;
  }
  const int d = to - from;
  if (d > 0) append_csi(out, d, 'C');
  else if (d < 0 && -d <= 3) out.append(static_cast<std::size_t>(-d), '\b');
  else if (d < 0) append_csi(out, -d, 'D');
}

// Glyphs every terminal draws one cell wide, and as one byte.
bool plain_glyph(std::uint8_t ch) { return ch >= 0x20 && ch <= 0x7E; }

// Whether erasing with `s` leaves cells like `fill`: the same colours, and neither reverse nor
// underline (blink does not show on a blank).
bool erases_alike(const Style& s, const ShownCell& fill) {
  return s.fg == fill.style.fg && s.bg == fill.style.bg && !s.reverse && !s.underline;
}

// The rendition to erase with so that erased cells look like `fill`: the current one when it
// erases alike, else that of `next`, the glyph drawn next, when it does (which saves a change
// right after), else fill's own.
Style erase_rendition(const ShownCell& fill, const Style& current, bool current_known,
                      const ShownCell& next) {
  if (current_known && erases_alike(current, fill)) return current;
  return erases_alike(next.style, fill) ? next.style : fill.style;
}

// Whether the rendition `current` already draws `cell` as it looks (a blank needs only
// the right colours).
bool draws_alike(const Style& current, bool known, const ShownCell& cell) {
  if (!known) return false;
  if (current == cell.style) return true;
  return is_blank(cell) && erases_alike(current, cell);
}

// Byte counts of the sequences above, for choosing among them without building each.
int digits(int n) {
  int d = 1;
  while (n >= 10) n /= 10, ++d;
  return d;
}
int csi_length(int n) { return 3 + (n > 1 ? digits(n) : 0); }
int cup_length(int row, int column) {
  if (row == 0 && column == 0) return 3;
  if (column == 0) return 3 + digits(row + 1);
  return 4 + digits(row + 1) + digits(column + 1);
}
int vertical_length(int from, int to) {  // -1: CUU would leave the scrolling region
  const int d = to - from;
  if (d > 0) return d <= 3 ? d : csi_length(d);
  if (d < 0) return to < text_top && from >= text_top ? -1 : csi_length(-d);
  return 0;
}
// The cheapest way along the row to column `to`: by CR (and CUF) from column 0, or by BS,
// CUF or CUB from `from` (-1: unknown or not trusted, so by CR).
struct Horizontal {
  bool by_cr;
  int length;
};
Horizontal horizontal_move(int from, int to) {
  const int by_cr = 1 + (to > 0 ? csi_length(to) : 0);
  if (from < 0) return {true, by_cr};
  const int d = to - from;
  const int rel = d == 0 ? 0 : d > 0 ? csi_length(d) : -d <= 3 ? -d : csi_length(-d);
  return rel <= by_cr ? Horizontal{false, rel} : Horizontal{true, by_cr};
}

// The cheapest move from the cursor to (row, column): none, a relative one (rows by LF or
// CUD/CUU, then the column), or CUP; `length` its bytes.
struct Move {
  bool relative = false;
  Horizontal horizontal{false, 0};
  int length = 0;
};
Move cheapest_move(const TerminalModes& st, int row, int column) {
  const int from_column = st.cursor_exact ? st.cursor_column : -1;
  if (st.cursor_row == row && from_column == column) return {};
  const int cup = cup_length(row, column);
  const int down_up = st.cursor_row < 0 ? -1 : vertical_length(st.cursor_row, row);
  if (down_up < 0) return {false, {false, 0}, cup};
  const Horizontal h = horizontal_move(from_column, column);  // CR first or not: same size
  if (down_up + h.length < cup) return {true, h, down_up + h.length};
  return {false, {false, 0}, cup};
}

}  // namespace

ShownCell erased(const Style& s) {
  ShownCell c{' ', s, true};
  c.style.blink = c.style.underline = c.style.reverse = false;
  return c;
}

int move_cost(const TerminalModes& st, int row, int column) { return cheapest_move(st, row, column).length; }

int Writer::move_cost(int row, int column) const { return render_detail::move_cost(st, row, column); }

// The relative move starts with its CR when it reaches the column from column 0.
void Writer::move_to(int row, int column) {
  const Move move = cheapest_move(st, row, column);
  if (move.relative) {
    if (move.horizontal.by_cr) out.push_back('\r');
    append_vertical(out, st.cursor_row, row);
    append_horizontal(out, st.cursor_exact ? st.cursor_column : -1, column, move.horizontal.by_cr);
  } else if (move.length > 0) {
    append_cup(out, row, column);
  }
  st.cursor_row = row;
  st.cursor_column = column;
  st.cursor_exact = true;
}

void Writer::style(const Style& s) {
  out += sgr(st.rendition, st.rendition_known, s, opt_.colours);
  st.rendition = s;
  st.rendition_known = true;
}

void Writer::put(int row, int column, const ShownCell& cell) {
  if (!draws_alike(st.rendition, st.rendition_known, cell)) style(cell.style);
  if (plain_glyph(cell.ch)) {
    out.push_back(static_cast<char>(cell.ch));  // most glyphs: no call to append a string
  } else {
    out += cp437_utf8(cell.ch);
    st.cursor_exact = false;  // some terminals draw it wide (see the top of the file)
  }
  st.cells[row * columns + column] = cell;
  // With autowrap off the cursor stays on the last column; do not rely on it there.
  st.cursor_column = column + 1 < columns ? column + 1 : -1;
}

int Writer::put_run(int row, int column, int end, Row target) {
  ShownCell* shown = row_cells(row);
  int c = column;
  while (c < end && shown[c] != target[c] && plain_glyph(target[c].ch) &&
         draws_alike(st.rendition, st.rendition_known, target[c])) {
    out.push_back(static_cast<char>(target[c].ch));
    shown[c] = target[c];
    ++c;
  }
  if (c > column) st.cursor_column = c < columns ? c : -1;
  return c;
}

int Writer::fill_cost(Row target, int from, int to) const {
  int cost = 0;
  Style current = st.rendition;
  bool known = st.rendition_known;
  for (int c = from; c < to; ++c) {
    if (!draws_alike(current, known, target[c])) {
      cost += static_cast<int>(sgr(current, known, target[c].style, opt_.colours).size());
      current = target[c].style;
      known = true;
    }
    cost += static_cast<int>(cp437_utf8(target[c].ch).size());
  }
  return cost;
}

void Writer::set_erase_rendition(const ShownCell& fill, const ShownCell& next) {
  style(erase_rendition(fill, st.rendition, st.rendition_known, next));
}

void Writer::clear(const ShownCell& fill, const ShownCell& next) {
  out += "\x1b[2;25r";  // the scrolling region; this homes the cursor
  st.cursor_row = st.cursor_column = 0;
  st.cursor_exact = true;
  set_erase_rendition(fill, next);
  out += "\x1b[2J";
  std::fill(st.cells, st.cells + rows * columns, erased(st.rendition));
  st.known = true;
}

void Writer::erase_tail(int row, int column, const ShownCell& fill) {
  move_to(row, column);
  set_erase_rendition(fill, fill);
  out += "\x1b[K";
  std::fill(row_cells(row) + column, row_cells(row) + columns, erased(st.rendition));
}

void Writer::shift(int row, int from, int n, const ShownCell& fill, const ShownCell& next) {
  move_to(row, from);
  set_erase_rendition(fill, next);
  append_csi(out, std::abs(n), n > 0 ? '@' : 'P');
  // In place: inserting moves cells right, so the row is walked from its end; deleting from
  // `from` on. Each cell is read before it is overwritten.
  ShownCell* shown = row_cells(row);
  const ShownCell blank = erased(st.rendition);
  if (n > 0) {
    for (int c = columns - 1; c >= from; --c) shown[c] = c < from + n ? blank : shown[c - n];
  } else {
    for (int c = from; c < columns; ++c) shown[c] = c - n >= columns ? blank : shown[c - n];
  }
}

// Up: LF on the bottom row, or DL on the top text row for many lines. Down: RI on the top
// text row, or IL for many. The row is reached keeping the column when that is cheaper.
void Writer::scroll(int k, const ShownCell& fill) {
  set_erase_rendition(fill, fill);
  const int n = std::abs(k);
  const bool on_bottom = k > 0 && n <= 3;
  const int row = on_bottom ? bottom : text_top;
  const bool keep_column = (on_bottom || (k < 0 && n <= 2)) && st.cursor_exact &&
                           st.cursor_column >= 0 &&
                           move_cost(row, st.cursor_column) < move_cost(row, 0);
  move_to(row, keep_column ? st.cursor_column : 0);
  if (on_bottom) {
    out.append(static_cast<std::size_t>(n), '\n');
  } else if (k < 0 && n <= 2) {
    for (int i = 0; i < n; ++i) out += "\x1bM";
  } else {
    append_csi(out, n, k > 0 ? 'M' : 'L');  // DL/IL also return the cursor to column 0
    st.cursor_column = 0;
  }
  // The text area's rows move by n; the rows left behind are blank.
  const ShownCell blank = erased(st.rendition);
  ShownCell* top = row_cells(text_top);
  ShownCell* end = row_cells(rows);
  const int kept = std::max(0, rows - text_top - n) * columns;
  const int gone = static_cast<int>(end - top) - kept;
  if (k > 0) {
    std::memmove(top, end - kept, sizeof(ShownCell) * kept);
    std::fill(top + kept, end, blank);
  } else {
    std::memmove(top + gone, top, sizeof(ShownCell) * kept);
    std::fill(top, top + gone, blank);
  }
}

}  // namespace host::render_detail
