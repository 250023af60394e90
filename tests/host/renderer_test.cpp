/*
 * Feeds the bytes the renderer sends into a model terminal and compares the resulting cells,
 * cursor and visibility with the frame that was asked for. Other tests pin the exact bytes, so a
 * correct but longer update fails too. A TerminalState carries what the renderer believes is on
 * screen from one render call to the next, while Screen holds what the bytes really produced. The
 * two stay in step only if every output rendered from a state is fed, in order, to the same
 * Screen. Frame builders and a random mutator supply the contents.
 */
#include "host/renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "host/cp437.hpp"
#include "host/renderer_writer.hpp"

namespace {

using host::CursorShape;
using host::DisplayKind;
using host::Frame;
using host::RenderOptions;
using host::Style;
using host::TerminalState;

constexpr int rows = Frame::rows, columns = Frame::columns;
// Indexed in ANSI order with values as 0xRRGGBB, so entry 1 is red and matches SGR 31. Both
// index_of and the SGR reader depend on this order.
constexpr std::uint32_t vga[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                   0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                   0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

// A small terminal: just the sequences the renderer may send, each checked as it is read.
struct Screen {
  // What one position holds after the bytes are read: the decoded glyph and the rendition in force
  // when it was written or erased.
  struct Cell {
    char32_t glyph = ' ';
    Style style;
  };
  Cell cells[rows][columns];
  // The look given to whatever is written next. Erasing, scrolling and shifting also fill with it,
  // so a wrong colour left here shows up in blanks.
  Style rendition;
  // All zero-based, while the sequences count from one. The scrolling region runs from top to
  // bottom inclusive and covers the whole screen until an r sequence narrows it.
  int row = 0, column = 0, top = 0, bottom = rows - 1;
  bool visible = true;
  int shape = 0;

  // Takes whole sequences only: nothing is kept between calls, so an escape or a UTF-8 glyph must
  // not be split over two. A raw control byte is a fatal failure, which leaves this function with
  // the rest unread.
  void feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = escape(bytes, i + 1);
      } else if (b == '\r') {
        column = 0, ++i;
      } else if (b == '\n') {
        // LF keeps the column. On the region's bottom row it scrolls the region instead of moving,
        // which is how the renderer brings in a new last line.
        if (row == bottom) scroll(top, bottom, 1);
        else if (row < rows - 1) ++row;
        ++i;
      } else if (b == '\b') {
        if (column > 0) --column;
        ++i;
      } else {
        ASSERT_GE(b, 0x20) << "raw control byte " << int(b) << " at " << i;
        i = glyph(bytes, i);
      }
    }
  }

  // Decodes one UTF-8 glyph of one to three bytes, stores it under the cursor and returns the
  // index after it. For E2 94 80 the lead byte gives 2, then 2 * 64 + 20 = 148, then 148 * 64 + 0
  // = 9472, which is U+2500.
  std::size_t glyph(const std::string& s, std::size_t i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : 2;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : (b & 0x0F);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    EXPECT_LT(column, columns) << "write beyond the last column";
    if (column < columns) cells[row][column] = {cp, rendition};
    if (column < columns - 1) ++column;  // no autowrap: the cursor stays on the last column
    return i + 1 + extra;
  }

  // Splits parameters at semicolons, an omitted one counting as 0: "1;19" gives {1, 19} and an
  // empty string gives {0}, so element 0 can be read without a check. Every other character is
  // taken as a digit, so a leading question mark or a trailing space has to be cut off before the
  // value is used.
  std::vector<int> numbers(const std::string& p) {
    std::vector<int> v{0};
    for (char c : p) {
      if (c == ';') v.push_back(0);
      else v.back() = v.back() * 10 + (c - '0');
    }
    return v;
  }

  // Applies one sequence, with i on the byte after ESC, and returns the index after its final
  // byte. Anything the model does not know is reported as a failure, so a new kind of sequence in
  // the renderer must be added here too.
  std::size_t escape(const std::string& s, std::size_t i) {
    if (s[i] == 'D' || s[i] == 'M') {
      bool down = s[i] == 'D';
      // ESC D and ESC M move one row down or up, and scroll the region one row when the cursor is
      // already at its margin.
      if (down && row == bottom) scroll(top, bottom, 1);
      else if (!down && row == top) scroll(top, bottom, -1);
      else row += down ? 1 : -1;
      return i + 1;
    }
    EXPECT_EQ(s[i], '[');
    // Parameters run up to the first byte in 0x40..0x7E, which names the command.
    std::size_t j = ++i;
    while (j < s.size() && (s[j] < 0x40 || s[j] > 0x7E)) ++j;
    std::string p = s.substr(i, j - i);
    char f = s[j];
    bool priv = !p.empty() && p[0] == '?';
    std::vector<int> n = numbers(priv ? p.substr(1) : p);
    // A missing or zero parameter takes the default, as terminals do: for ESC [10H, arg(0, 1) is
    // 10 and arg(1, 1) is 1, which puts the cursor at row 9, column 0.
    auto arg = [&](std::size_t k, int d) { return k < n.size() && n[k] ? n[k] : d; };
    if (priv && (f == 'h' || f == 'l')) {
      // Mode 25 shows or hides the cursor. Mode 2026 brackets a synchronized update and changes
      // nothing in the cells, so it is only accepted.
      if (n[0] == 25) visible = f == 'h';
      else EXPECT_EQ(n[0], 2026);
    } else if (f == 'q') {
      // The cursor shape command is a space followed by q, so the space belongs to the parameter
      // text and is removed before the number is read.
      EXPECT_EQ(p.back(), ' ');
      shape = numbers(p.substr(0, p.size() - 1))[0];
    } else if (f == 'H') {
      row = arg(0, 1) - 1, column = arg(1, 1) - 1;
    } else if (f == 'J') {
      EXPECT_EQ(n[0], 2);
      // Clearing fills with the current rendition and leaves the cursor where it is, so the
      // colours have to be set before the clear is sent.
      for (auto& r : cells) for (auto& c : r) c = {' ', rendition};
    } else if (f == 'm') {
      sgr(n);
    } else if (f == 'r') {
      // Setting the region also homes the cursor. ESC [2;25r gives top 1 and bottom 24, which
      // keeps row 0, the status row, out of every scroll.
      top = arg(0, 1) - 1, bottom = arg(1, rows) - 1, row = column = 0;
    } else if (f == '@' || f == 'P') {
      // ICH is passed as a positive count and DCH as a negative one.
      shift(f == '@' ? arg(0, 1) : -arg(0, 1));
    } else if (f == 'A') {  // CUU and CUD stop at the margin of the region they start in
      row = std::max(row - arg(0, 1), row >= top ? top : 0);
    } else if (f == 'B') {
      row = std::min(row + arg(0, 1), row <= bottom ? bottom : rows - 1);
    } else if (f == 'C') {
      column = std::min(column + arg(0, 1), columns - 1);
    } else if (f == 'D') {
      column = std::max(column - arg(0, 1), 0);
    } else if (f == 'K') {
      EXPECT_EQ(n[0], 0);
      // Erases from the cursor's own column to the end of the row, in the current rendition.
      std::fill(cells[row] + column, cells[row] + columns, Cell{' ', rendition});
    } else if (f == 'L' || f == 'M') {
      EXPECT_TRUE(row >= top && row <= bottom) << "IL/DL outside the region";
      // Inserting or deleting lines is a scroll of the rows from the cursor to the bottom margin;
      // rows above the cursor stay. Inserting pushes rows down, hence the negative count.
      scroll(row, bottom, f == 'L' ? -arg(0, 1) : arg(0, 1));
      column = 0;
    } else {
      ADD_FAILURE() << "unexpected sequence ESC [" << p << f;
    }
    return j + 1;
  }

  // Rows from..to move up by k (down when negative); the rows left behind are blanks.
  void scroll(int from, int to, int k) {
    // Rows scrolled in take the current background and foreground, not the default ones, so
    // expect_shows notices a scroll made under the wrong colours.
    Cell blank{' ', rendition};
    // Moving one row at a time lets a count larger than the range simply blank all of it, with no
    // index leaving the range.
    for (int step = 0; step < std::abs(k); ++step) {
      if (k > 0) {
        // Goes top to bottom so that each row is read before it is overwritten; the downward case
        // below runs the other way for the same reason.
        for (int r = from; r < to; ++r) std::copy(cells[r + 1], cells[r + 1] + columns, cells[r]);
        std::fill(cells[to], cells[to] + columns, blank);
      } else {
        for (int r = to; r > from; --r) std::copy(cells[r - 1], cells[r - 1] + columns, cells[r]);
        std::fill(cells[from], cells[from] + columns, blank);
      }
    }
  }

  // Shifts the cells from the cursor to the end of the row, right for positive n and left for
  // negative. Cells pushed past the edge are lost and the gap is filled with blanks; the cursor
  // does not move.
  void shift(int n) {
    Cell* line = cells[row];
    Cell blank{' ', rendition};
    if (n > 0) {
      // Runs from the right so sources are still intact. With the cursor at column 2 and n = 1,
      // column 3 takes column 2, and column 2 would need column 1, left of the cursor, so it
      // becomes blank.
      for (int c = columns - 1; c >= column; --c) line[c] = c - n >= column ? line[c - n] : blank;
    } else {
      // Here n is negative, so c - n lies to the right of c: with n = -1, column 2 takes column 3
      // and the last column becomes blank.
      for (int c = column; c < columns; ++c) line[c] = c - n < columns ? line[c - n] : blank;
    }
  }

  // Finds the ANSI index of an exact palette colour. A colour outside the table is recorded as a
  // failure, and the 0 returned only lets the reading go on.
  static std::uint8_t index_of(std::uint32_t rgb) {
    for (int i = 0; i < 16; ++i) if (vga[i] == rgb) return static_cast<std::uint8_t>(i);
    ADD_FAILURE() << "not a VGA colour";
    return 0;
  }

  // Applies the parameters from left to right, so a leading 0 resets the look before the codes
  // after it. Codes that are not present leave their part of the rendition unchanged.
  void sgr(const std::vector<int>& n) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      int v = n[k];
      if (v == 0) rendition = Style{7, 0};
      else if (v == 5 || v == 25) rendition.blink = v == 5;
      else if (v == 4 || v == 24) rendition.underline = v == 4;
      else if (v == 7 || v == 27) rendition.reverse = v == 7;
      else if (v >= 30 && v <= 37) rendition.fg = static_cast<std::uint8_t>(v - 30);
      else if (v >= 90 && v <= 97) rendition.fg = static_cast<std::uint8_t>(v - 82);
      else if (v >= 40 && v <= 47) rendition.bg = static_cast<std::uint8_t>(v - 40);
      else if ((v == 38 || v == 48) && n[k + 1] == 5) {
        // Turns a 256-colour entry back into an ANSI index by trying all 16 with the renderer's
        // own mapping. If none matches, i ends at 16 and the check below fails.
        const auto entry = static_cast<std::uint8_t>(n[k + 2]);
        std::uint8_t i = 0;
        while (i < 16 && host::nearest_256(i) != entry) ++i;
        EXPECT_LT(i, 16) << "not a VGA colour's entry: " << n[k + 2];
        (v == 38 ? rendition.fg : rendition.bg) = i;
        // Skips the 5 and the entry number; the loop's own increment then moves on to the next
        // code.
        k += 2;
      } else if (v == 38 || v == 48) {
        EXPECT_EQ(n[k + 1], 2);
        // Packs the three components to look them up: 170, 85, 0 becomes 0xAA5500, which is index
        // 3.
        auto i = index_of(static_cast<std::uint32_t>(n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4]));
        (v == 38 ? rendition.fg : rendition.bg) = i;
        k += 4;
      } else {
        ADD_FAILURE() << "unexpected SGR " << v;
      }
    }
  }

  // The screen shows `f`: every cell's glyph and look.
  void expect_shows(const Frame& f, const std::string& context) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        // The expected look comes from shown_cell, so this checks how the look reaches the screen;
        // AttributesBecomeSgr checks literal codes for a table of attributes.
        host::ShownCell want = host::shown_cell(f.kind, f.cells[r * columns + c]);
        ASSERT_EQ(cells[r][c].glyph, host::cp437_glyph(want.ch)) << context << " at " << r << "," << c;
        if (host::is_blank(want)) {  // a blank shows its colours (the cursor's is its fg)
          EXPECT_EQ(cells[r][c].style.bg, want.style.bg) << context << " at " << r << "," << c;
          EXPECT_EQ(cells[r][c].style.fg, want.style.fg) << context << " at " << r << "," << c;
          // Blink is not compared on a blank, but an underline or reverse left on would be visible
          // there.
          EXPECT_FALSE(cells[r][c].style.underline || cells[r][c].style.reverse) << context;
        } else {
          EXPECT_EQ(cells[r][c].style, want.style) << context << " at " << r << "," << c;
        }
      }
    }
    bool shown = f.cursor_shape != CursorShape::hidden;
    EXPECT_EQ(visible, shown) << context;
    // While the cursor is hidden its position is not checked, so the renderer may leave it
    // anywhere.
    if (shown) {
      EXPECT_EQ(row, f.cursor_row) << context;
      EXPECT_EQ(column, f.cursor_column) << context;
    }
  }
};

// The cursor rests at row 5, column 10, which is why so many expected strings end in ESC [6;11H.
Frame blank_frame(std::uint8_t attr = 0x07) {
  Frame f;
  for (auto& c : f.cells) c = {' ', attr};
  f.cursor_row = 5, f.cursor_column = 10;
  return f;
}

// Writes bytes into one row and clips them at the right edge. Cells after the text keep their
// contents, so callers that replace a longer line must blank it first.
void put_text(Frame& f, int row, int column, const std::string& text, std::uint8_t attr = 0x07) {
  for (std::size_t i = 0; i < text.size() && column + i < columns; ++i) {
    f.cells[row * columns + column + i] = {static_cast<std::uint8_t>(text[i]), attr};
  }
}

// Changes of the kinds the editor makes: cells, rows, scrolling, inserting, attributes.
void mutate(Frame& f, std::mt19937& rng) {
  // Gives 0 to n - 1 straight from the engine, so a fixed seed makes the run repeatable.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto cell = [&](int r, int c) -> host::Cell& { return f.cells[r * columns + c]; };
  switch (pick(7)) {
    case 0: cell(pick(rows), pick(columns)) = {static_cast<std::uint8_t>(pick(256)),
                                               static_cast<std::uint8_t>(pick(256))}; break;
    case 1: {
      int r = pick(rows);
      for (int c = 0; c < columns; ++c) cell(r, c) = {static_cast<std::uint8_t>(pick(256)), 0x07};
      break;
    }
    case 2: {  // scroll the text area
      int k = 1 + pick(4);
      bool up = pick(2);
      // The source must be a copy, as rows are overwritten while others are still to be read from
      // them.
      Frame g = f;
      for (int r = 1; r < rows; ++r) {
        // s is the row whose contents move to r. Rows coming from outside 1 to rows - 1 turn
        // blank, so the status row is never scrolled in or out.
        int s = up ? r + k : r - k;
        for (int c = 0; c < columns; ++c) {
          cell(r, c) = s >= 1 && s < rows ? g.cells[s * columns + c] : host::Cell{' ', 0x07};
        }
      }
      put_text(f, up ? rows - 1 : 1, 0, "new line " + std::to_string(pick(1000)));
      break;
    }
    case 3: {  // insert or delete within a row
      int r = pick(rows), at = pick(columns - 10), n = 1 + pick(3);
      Frame g = f;
      bool insert = pick(2);
      for (int c = at; c < columns; ++c) {
        // Inserting n = 2 at column 5 makes columns 5 and 6 look for 3 and 4, left of the
        // insertion, so they turn blank, and column 7 takes the old column 5.
        int s = insert ? c - n : c + n;
        cell(r, c) = s >= at && s < columns ? g.cells[r * columns + s] : host::Cell{' ', 0x07};
      }
      break;
    }
    case 4: f.cursor_row = pick(rows), f.cursor_column = pick(columns); break;
    case 5: f.cursor_shape = static_cast<CursorShape>(pick(4)); break;
    default: put_text(f, 0, pick(60), "LINE " + std::to_string(pick(100000)), 0x24); break;
  }
}

TEST(Renderer, RandomEditsShowExactlyTheFrame) {
  for (DisplayKind kind : {DisplayKind::pc_colour, DisplayKind::pc_mono, DisplayKind::int49}) {
    for (host::ColourMode colours : {host::ColourMode::indexed16, host::ColourMode::indexed256,
                                     host::ColourMode::true_colour}) {
      for (bool shift_cells : {true, false}) {
        // Each combination starts again from the same seed, so all of them go through the same
        // edits and a failure in just one points at its options.
        std::mt19937 rng(42);
        RenderOptions options{.colours = colours, .shift_cells = shift_cells};
        TerminalState state;
        Screen screen;
        Frame f = blank_frame(kind == DisplayKind::int49 ? 0x0F : 0x07);
        f.kind = kind;
        for (int step = 0; step < 400; ++step) {
          int changes = 1 + static_cast<int>(rng() % 3);
          for (int i = 0; i < changes; ++i) mutate(f, rng);
          // State and screen both live through all 400 steps, so an error in what the renderer
          // remembers can surface many steps after the edit that caused it.
          screen.feed(host::render(state, f, options));
          screen.expect_shows(f, "kind " + std::to_string(int(kind)) + " step " + std::to_string(step));
          // A fatal failure inside expect_shows only leaves that function; without this return
          // every later step would report the same broken screen again.
          if (::testing::Test::HasFatalFailure()) return;
        }
        // Once the frame is shown, rendering it again must send nothing at all.
        EXPECT_EQ(host::render(state, f, options), "");
      }
    }
  }
}

TEST(Renderer, SmallChangesCostFewBytes) {
  RenderOptions options;
  Frame f = blank_frame();
  for (int r = 1; r < rows; ++r) put_text(f, r, 0, "line " + std::to_string(r) + " of the text");
  TerminalState state;
  // The first render paints the whole frame. Its bytes are dropped because only the state it
  // leaves matters to the updates below.
  host::render(state, f, options);

  // One cell away from the cursor: a move, the glyph, the move back.
  f.cells[3 * columns + 20].ch = 'x';
  // Row 3, column 20 is sent one-based as 4;21, and the cursor returns to row 5, column 10.
  EXPECT_EQ(host::render(state, f, options), "\x1b[4;21Hx\x1b[6;11H");

  // Typing at the cursor: just the glyph.
  f.cells[5 * columns + 10].ch = 'y';
  f.cursor_column = 11;
  // Writing the glyph already moves the cursor to column 11, where the frame wants it, so no move
  // is sent.
  EXPECT_EQ(host::render(state, f, options), "y");

  // One row of new text: the cheapest move (CR and two LFs), the text, the move back.
  put_text(f, 7, 0, "replaced!");
  // From row 5 the three bytes CR LF LF reach row 7, column 0, one fewer than ESC [8H.
  EXPECT_EQ(host::render(state, f, options), "\r\n\nreplaced!\x1b[6;12H");

  // A change in colour sends only what differs.
  f.cells[9 * columns + 0].attr = 0x0F;
  // Attribute 07h to 0Fh changes only the foreground, so 97 goes out without a reset or a
  // background. The colour is not restored afterwards, as a cursor move needs none.
  EXPECT_EQ(host::render(state, f, options), "\x1b[10H\x1b[97ml\x1b[6;12H");
}

TEST(Renderer, UsesScrollingAndInsertDelete) {
  RenderOptions options;
  Frame f = blank_frame();
  for (int r = 1; r < rows; ++r) {
    put_text(f, r, 0, "text line number " + std::to_string(r) + " and the rest of the line");
  }
  TerminalState state;
  host::render(state, f, options);
  Screen screen;
  // The new TerminalState forces a full paint, so the empty Screen and the state start out
  // describing the same picture.
  screen.feed(host::render(state = TerminalState{}, f, options));

  Frame up = f;  // one line up, a new last line
  for (int r = 1; r < rows - 1; ++r) {
    std::copy(f.cells + (r + 1) * columns, f.cells + (r + 2) * columns, up.cells + r * columns);
  }
  std::fill(up.cells + 24 * columns, up.cells + 25 * columns, host::Cell{' ', 0x07});
  put_text(up, 24, 0, "new");
  std::string bytes = host::render(state, up, options);
  // The region's rows move up with a single LF, and since LF keeps column 0 the new text follows
  // at once.
  EXPECT_EQ(bytes, "\x1b[25H\nnew\x1b[6;11H");  // LF on the bottom row of the region
  screen.feed(bytes);
  screen.expect_shows(up, "scroll");

  Frame ins = up;  // "X" inserted at column 2 of row 3
  for (int c = columns - 1; c > 2; --c) ins.cells[3 * columns + c] = up.cells[3 * columns + c - 1];
  ins.cells[3 * columns + 2].ch = 'X';
  bytes = host::render(state, ins, options);
  // After X the cursor is at row 3, column 3. Two LFs and seven columns right take six bytes to
  // reach row 5, column 10, where the absolute move takes seven.
  EXPECT_EQ(bytes, "\x1b[4;3H\x1b[@X\n\n\x1b[7C");
  screen.feed(bytes);
  screen.expect_shows(ins, "insert");

  bytes = host::render(state, up, options);  // and deleted again
  // Deleting leaves the cursor at column 2, so the way back is eight columns. The row ends in
  // blanks, so nothing was pushed off the edge by the insertion and the old frame returns exactly.
  EXPECT_EQ(bytes, "\x1b[4;3H\x1b[P\n\n\x1b[8C");
  screen.feed(bytes);
  screen.expect_shows(up, "delete");
}

TEST(Renderer, AttributesBecomeSgr) {
  struct Row {
    DisplayKind kind;
    std::uint8_t attr;
    host::ColourMode colours;
    const char* sgr;
  };
  constexpr auto I16 = host::ColourMode::indexed16, I256 = host::ColourMode::indexed256,
                 TC = host::ColourMode::true_colour;
  // The attribute's colour bits are in PC order and the codes in ANSI order. For C1h the low four
  // bits are 1, blue, sent as 34; bits 4 to 6 are 4, red, sent as 41; bit 7 adds blink as 5.
  const Row table[] = {
      {DisplayKind::pc_colour, 0x07, I16, "\x1b[0;37;40m"},
      {DisplayKind::pc_colour, 0x1E, I16, "\x1b[0;93;44m"},   // yellow on blue
      {DisplayKind::pc_colour, 0x24, I16, "\x1b[0;31;42m"},   // red on green
      {DisplayKind::pc_colour, 0xC1, I16, "\x1b[0;34;41;5m"}, // blink, blue on red
      {DisplayKind::pc_colour, 0x06, TC, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},  // brown
      // 256 colours: light grey, dark grey and brown from the fixed palette, the rest as 16.
      {DisplayKind::pc_colour, 0x07, I256, "\x1b[0;38;5;248;40m"},
      {DisplayKind::pc_colour, 0x0F, I256, "\x1b[0;97;40m"},
      {DisplayKind::pc_colour, 0x78, I256, "\x1b[0;38;5;240;48;5;248m"},
      {DisplayKind::pc_colour, 0x24, I256, "\x1b[0;31;42m"},
      {DisplayKind::pc_colour, 0x06, I256, "\x1b[0;38;5;130;40m"},
      {DisplayKind::pc_mono, 0x07, I16, "\x1b[0;37;40m"},
      {DisplayKind::pc_mono, 0x0F, I16, "\x1b[0;97;40m"},
      {DisplayKind::pc_mono, 0x70, I16, "\x1b[0;37;40;7m"},
      {DisplayKind::pc_mono, 0x01, I16, "\x1b[0;37;40;4m"},
      {DisplayKind::int49, 0x0F, I16, "\x1b[0;37;40m"},
      {DisplayKind::int49, 0x0C, I16, "\x1b[0;32;40m"},      // green
      {DisplayKind::int49, 0x0D, I16, "\x1b[0;36;40m"},      // cyan
      {DisplayKind::int49, 0x0A, I16, "\x1b[0;31;40m"},      // red
      {DisplayKind::int49, 0x09, I16, "\x1b[0;34;40m"},      // blue
      {DisplayKind::int49, 0x2C, I16, "\x1b[0;32;40;7m"},    // reverse green
      {DisplayKind::int49, 0x5F, I16, "\x1b[0;37;40;5;4m"},  // blink, underline
  };
  for (const Row& r : table) {
    host::ShownCell c = host::shown_cell(r.kind, {'A', r.attr});
    // Each expected string starts with 0, a full setting from a reset, so a row does not depend on
    // the one before it.
    EXPECT_EQ(host::sgr({}, false, c.style, r.colours), r.sgr)
        << int(r.kind) << " " << std::hex << int(r.attr);
  }
  // The 256-colour entries nearest to the VGA colours, by ANSI index.
  const int nearest[16] = {16, 124, 34, 130, 19, 127, 37, 248, 240, 203, 83, 227, 63, 207, 87, 231};
  // These literal entries matter to the other tests too: Screen reads 256-colour codes through
  // nearest_256 itself, so a wrong mapping would agree with itself there and is caught here.
  for (std::uint8_t i = 0; i < 16; ++i) EXPECT_EQ(host::nearest_256(i), nearest[i]) << int(i);
  // Invisible cells show as blanks.
  EXPECT_EQ(host::shown_cell(DisplayKind::int49, {'A', 0x07}).ch, ' ');
  EXPECT_EQ(host::shown_cell(DisplayKind::pc_mono, {'A', 0x00}).ch, ' ');
  EXPECT_EQ(host::shown_cell(DisplayKind::pc_colour, {0x00, 0x07}).ch, ' ');
}

// A screen's cells made at once look as each made alone: every byte under every attribute,
// in runs of one attribute and alone, on each display.
TEST(Renderer, CellsMadeAtOnceLookAsEachAlone) {
  std::vector<host::Cell> cells;
  // Even attributes give runs of 256 cells, odd ones runs of seven, the bytes 0, 37 and so on to
  // 222.
  for (int attr = 0; attr < 256; ++attr)
    for (int ch = 0; ch < 256; ch += attr % 2 == 0 ? 1 : 37) cells.push_back({static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)});
  // Here the attribute changes with every cell, so no run is longer than one.
  for (int i = 0; i < 512; ++i) cells.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13)});
  std::vector<host::ShownCell> made(cells.size());
  for (DisplayKind kind : {DisplayKind::pc_colour, DisplayKind::pc_mono, DisplayKind::int49}) {
    // One call converts the whole array, so runs of differing lengths follow each other within it.
    host::shown_cells(kind, cells.data(), static_cast<int>(cells.size()), made.data());
    for (std::size_t i = 0; i < cells.size(); ++i)
      ASSERT_EQ(made[i], host::shown_cell(kind, cells[i])) << int(kind) << " " << int(cells[i].ch) << " " << int(cells[i].attr);
  }
}

TEST(Renderer, CursorShapes) {
  struct Row {
    CursorShape shape;
    bool steady, shapes;
    const char* tail;
  };
  // The number before q is 1 for a block, 3 for an underline and 5 for a bar, all blinking; steady
  // adds one. With shapes turned off no q sequence is sent, and a hidden cursor gets neither a
  // shape nor a move.
  const Row table[] = {
      {CursorShape::underline, false, true, "\x1b[6;11H\x1b[3 q\x1b[?25h"},
      {CursorShape::block, false, true, "\x1b[6;11H\x1b[1 q\x1b[?25h"},
      {CursorShape::bar, false, true, "\x1b[6;11H\x1b[5 q\x1b[?25h"},
      {CursorShape::bar, true, true, "\x1b[6;11H\x1b[6 q\x1b[?25h"},
      {CursorShape::block, false, false, "\x1b[6;11H\x1b[?25h"},
      {CursorShape::hidden, false, true, "\x1b[?25l"},
  };
  for (const Row& r : table) {
    RenderOptions options{.cursor_shapes = r.shapes, .steady_cursor = r.steady, .synchronized = false};
    Frame f = blank_frame();
    f.cursor_shape = r.shape;
    TerminalState state;
    std::string bytes = host::render(state, f, options);
    // The fixed start sets the region, then the colours, then clears, since the clear uses the
    // colours in force. A blank frame needs no glyphs after that, so only the cursor's part
    // remains.
    EXPECT_EQ(bytes, std::string("\x1b[2;25r\x1b[0;37;40m\x1b[2J") + r.tail) << int(r.shape);
  }
}

TEST(Renderer, ControlBytesShowAsGlyphs) {
  Frame f = blank_frame();
  // Lays the 256 bytes out 64 to a row on rows 1 to 4: byte 200 lands on row 4, column 8. Reading
  // the result also proves that no control byte is sent raw, as feed rejects those.
  for (int i = 0; i < 256; ++i) f.cells[(1 + i / 64) * columns + i % 64] = {static_cast<std::uint8_t>(i), 0x07};
  TerminalState state;
  Screen screen;
  screen.feed(host::render(state, f, {}));
  screen.expect_shows(f, "all bytes");
}

}  // namespace

namespace {

// A screen like the editor's: a status row in red on green, text rows below.
Frame editor_frame() {
  Frame f = blank_frame();
  put_text(f, 0, 0, "LINE: 5000  COL: 31", 0x24);
  // Text starts at column 4, so on row 1 it fills columns 4 to 40 and the cursor at column 30
  // stands inside it.
  for (int r = 1; r < rows; ++r) put_text(f, r, 4, "int value_" + std::to_string(r) + " = compute(first, second);");
  f.cursor_row = 1, f.cursor_column = 30;
  return f;
}

TEST(Renderer, EditorUpdatesSendFewBytes) {
  struct Case {
    const char* what;
    void (*change)(Frame&);
    const char* bytes;
  };
  // Each change starts from a newly painted editor_frame with the cursor at row 1, column 30. In
  // the first case the status digit leaves the cursor at row 0, column 19; LF and 11 columns right
  // then reach the place to type.
  const Case table[] = {
      {"typing inside a row: status digit, then ICH and the glyph",
       [](Frame& f) {
         // Runs from the right because the row is shifted in place; the other way one glyph would
         // be copied along the whole row.
         for (int c = columns - 1; c > 30; --c) f.cells[columns + c] = f.cells[columns + c - 1];
         f.cells[columns + 30].ch = 'a';
         f.cells[18].ch = '2';
         f.cursor_column = 31;
       },
       "\x1b[1;19H\x1b[31;42m2\n\x1b[11C\x1b[37;40m\x1b[@a"},
      {"a glyph typed five before the end: ICH and the glyph win by two bytes over redrawing",
       [](Frame& f) {
         // Moves the last five glyphs, columns 36 to 40, one to the right. ICH and x take four
         // bytes, while x and the five glyphs redrawn would take six.
         for (int c = 41; c > 36; --c) f.cells[2 * columns + c] = f.cells[2 * columns + c - 1];
         f.cells[2 * columns + 36].ch = 'x';
       },
       "\n\x1b[6C\x1b[@x\x1b[2;31H"},
      {"a row made shorter: its end erased",
       [](Frame& f) { put_text(f, 3, 4, "x;" + std::string(40, ' ')); },
       "\x1b[4;5Hx;\x1b[K\x1b[2;31H"},
      {"a line scrolled in at the bottom: LF on the bottom row",
       [](Frame& f) {
         // The ranges overlap, which std::copy allows here because the destination starts before
         // the source.
         std::copy(f.cells + 2 * columns, f.cells + rows * columns, f.cells + columns);
         std::fill(f.cells + 24 * columns, f.cells + 25 * columns, host::Cell{' ', 0x07});
         put_text(f, 24, 4, "new();");
       },
       "\x1b[25H\n\x1b[4Cnew();\x1b[2;31H"},
      {"after a glyph of uncertain width the cursor is placed from column 0",
       [](Frame& f) { f.cells[columns + 29] = {0xC4, 0x07}; },
       "\b\xe2\x94\x80\r\x1b[30C"},
  };
  for (const Case& c : table) {
    Frame f = editor_frame();
    TerminalState state;
    Screen screen;
    // This full paint brings state and screen level before the change, and its bytes are not part
    // of the comparison.
    screen.feed(host::render(state, f, {}));
    c.change(f);
    std::string bytes = host::render(state, f, {});
    EXPECT_EQ(bytes, c.bytes) << c.what;
    screen.feed(bytes);
    screen.expect_shows(f, c.what);
  }
}

// Lines like a C program's: indented statements of varied length, blank lines, braces.
std::vector<std::string> program_lines(int count) {
  // The fixed seed keeps the text the same from run to run, which the byte totals in the test
  // below depend on. Changing the words or the order of the draws changes those totals.
  std::mt19937 rng(7);
  const char* words[] = {"count", "=", "table[i]", "+", "limit;", "if", "(value", "<", "total)", "{", "return", "0;"};
  std::vector<std::string> lines;
  int depth = 1;
  for (int i = 0; i < count; ++i) {
    const unsigned kind = rng() % 10;
    std::string line;
    if (kind == 0) {
      // Leaves a blank line and picks a depth of 1 to 3 for the lines that follow.
      depth = 1 + static_cast<int>(rng() % 3);
    } else if (kind == 1) {
      // Depth is at least 1, so the brace's indent cannot go below zero.
      line = std::string(4 * (depth - 1), ' ') + "}";
    } else {
      line = std::string(4 * depth, ' ');
      for (unsigned w = 2 + rng() % 8; w > 0; --w) line += std::string(words[rng() % 12]) + " ";
    }
    // Up to 12 spaces and nine words can exceed the row, so the line is cut to its width.
    lines.push_back(line.substr(0, columns));
  }
  return lines;
}

// The bytes of the windows onto program text `step` lines apart (24: PgDn; 1: scrolling),
// each window checked as shown. The totals below are the fewest the renderer has found: its
// bounds only stop trials that cannot win, so a change that stops one that could win sends
// more (or other) bytes.
TEST(Renderer, WindowsOntoProgramTextSendTheBytesFoundBefore) {
  // Forty windows of 24 lines at step 24 need 960 lines; 24 * 41 leaves one window to spare.
  const std::vector<std::string> lines = program_lines(24 * 41);
  for (const auto& [step, bytes] : {std::pair{24, 25124}, std::pair{1, 2041}}) {
    Frame f = editor_frame();
    TerminalState state;
    Screen screen;
    screen.feed(host::render(state, f, {}));
    // The editor frame's first paint is fed before counting starts, so the total covers the 40
    // windows alone, including the change from that frame to the first window.
    std::size_t sent = 0;
    for (int first = 0; first + 24 <= static_cast<int>(lines.size()) && first < 40 * step; first += step) {
      for (int r = 1; r < rows; ++r) {
        // Blanks the row first, as put_text would leave the end of a longer old line behind a
        // shorter new one.
        put_text(f, r, 0, std::string(columns, ' '));
        put_text(f, r, 0, lines[static_cast<std::size_t>(first + r - 1)]);
      }
      const std::string out = host::render(state, f, {});
      sent += out.size();
      screen.feed(out);
      screen.expect_shows(f, "line " + std::to_string(first));
    }
    // An exact match, so sending fewer bytes fails as well and the recorded total has to be
    // updated with the renderer.
    EXPECT_EQ(sent, static_cast<std::size_t>(bytes)) << "step " << step;
  }
}

TEST(Renderer, SynchronizesOnlyUpdatesTooLargeForOneRead) {
  Frame f = blank_frame();
  TerminalState state;
  host::render(state, f, {});
  put_text(f, 3, 0, "a short change");
  EXPECT_EQ(host::render(state, f, {}).find("\x1b[?2026h"), std::string::npos);
  // Neighbouring cells differ in both glyph and attribute, so nearly every cell needs its own
  // colour code and the update grows large.
  for (int i = 0; i < rows * columns; ++i) f.cells[i] = {static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(1 + i % 7)};
  std::string bytes = host::render(state, f, {});
  // rfind with position 0 tests for a prefix: the update must open with the start of
  // synchronization, and its last eight bytes must be the matching end.
  EXPECT_EQ(bytes.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "\x1b[?2026l");
}

// Moves are chosen by their counted size and sent as chosen: the two must agree from every
// cursor state to every cell.
TEST(Renderer, MoveCostsAreTheSizesOfTheMoves) {
  host::RenderOptions options;
  for (int from_row = -1; from_row < rows; ++from_row) {
    // One-based, column 9 is the first to need two digits, so the list covers both sides of a
    // change in the size of a move, as well as both edges of the row.
    for (int from_column : {-1, 0, 1, 2, 3, 4, 9, 10, 40, 78, 79}) {
      for (bool exact : {false, true}) {
        TerminalState st;
        st.cursor_row = from_row;
        st.cursor_column = from_column;
        st.cursor_exact = exact;
        for (int row = 0; row < rows; ++row) {
          for (int column = 0; column < columns; ++column) {
            // Every target gets its own copy of the starting state, so one move cannot change
            // where the next begins.
            TerminalState moved = st;
            host::render_detail::Writer w(moved, options);
            // The cost is asked before the move is made, from the same cursor state, and the new
            // writer's output then holds that move alone.
            const int cost = w.move_cost(row, column);
            w.move_to(row, column);
            ASSERT_EQ(cost, static_cast<int>(w.out.size()))
                << from_row << "," << from_column << (exact ? " exact" : "") << " -> " << row
                << "," << column;
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// Terminals draw the cursor over a blank in the blank's foreground, so a clear (at start-up,
// after a resize or a continue) erases with the colours the blanks have in screen memory:
// 07h for the window's empty rows, not the status row's red.
TEST(Renderer, ClearsWithTheColoursOfTheBlanks) {
  struct Case {
    DisplayKind kind;
    std::uint8_t blank_attr;
    host::ColourMode colours;
    const char* clear;
  };
  const Case table[] = {
      {DisplayKind::pc_colour, 0x07, host::ColourMode::indexed16, "\x1b[2;25r\x1b[0;37;40m\x1b[2J"},
      {DisplayKind::pc_colour, 0x07, host::ColourMode::indexed256, "\x1b[2;25r\x1b[0;38;5;248;40m\x1b[2J"},
      {DisplayKind::pc_colour, 0x17, host::ColourMode::indexed16, "\x1b[2;25r\x1b[0;37;44m\x1b[2J"},
      {DisplayKind::pc_mono, 0x07, host::ColourMode::indexed16, "\x1b[2;25r\x1b[0;37;40m\x1b[2J"},
      {DisplayKind::int49, 0x0F, host::ColourMode::indexed16, "\x1b[2;25r\x1b[0;37;40m\x1b[2J"},
  };
  for (const Case& c : table) {
    Frame f = blank_frame(c.blank_attr);
    f.kind = c.kind;
    put_text(f, 0, 0, "LINE: 1  COL: 1", c.kind == DisplayKind::int49 ? 0x2C : 0x24);
    put_text(f, 1, 0, "text", c.blank_attr);
    const RenderOptions options{.colours = c.colours};
    TerminalState state;
    Screen screen;
    std::string first = host::render(state, f, options);
    screen.feed(first);
    screen.expect_shows(f, "start");
    state.invalidate();  // a resize
    std::string again = host::render(state, f, options);
    // Only the prefix up to the clear is compared here; expect_shows has checked the rest of the
    // picture.
    EXPECT_EQ(first.substr(0, std::string(c.clear).size()), c.clear) << int(c.kind) << " " << int(c.blank_attr);
    // After invalidate the state must act like a new one: anything it still remembered about
    // cursor, colours or cells would make these bytes differ.
    EXPECT_EQ(again, first);
  }
}

// In 256 colours light grey text and a white block differ as on the VGA; only the grey costs
// the longer code, so the status row and the block keep the short ones.
TEST(Renderer, BlockRowIn256Colours) {
  const RenderOptions options{.colours = host::ColourMode::indexed256};
  Frame f = editor_frame();
  TerminalState state;
  Screen screen;
  screen.feed(host::render(state, f, options));
  // The blanks are marked too, so the text has to be sent again and the erase to the end of the
  // row has to happen in white on black.
  for (int c = 0; c < columns; ++c) f.cells[3 * columns + c].attr = 0x0F;  // a marked line
  f.cells[18].ch = '2';
  std::string bytes = host::render(state, f, options);
  // The row's blanks take the block's colours too: the cursor shows white over them.
  EXPECT_EQ(bytes, "\x1b[1;19H\x1b[31;42m2\x1b[4H\x1b[97;40m    int value_3 = compute(first, second);"
                   "\x1b[K\x1b[2;31H");
  screen.feed(bytes);
  screen.expect_shows(f, "block");
  // Unmarked again: the grey comes back.
  for (int c = 0; c < columns; ++c) f.cells[3 * columns + c].attr = 0x07;
  bytes = host::render(state, f, options);
  screen.feed(bytes);
  screen.expect_shows(f, "unmarked");
  // The background is still black from the last update, so the grey foreground is expected in a
  // code of its own.
  EXPECT_NE(bytes.find("\x1b[38;5;248m"), std::string::npos) << bytes;
}

}  // namespace
