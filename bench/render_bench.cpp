// Bytes the renderer sends for typical screen updates, and how long it takes to compute them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/renderer.hpp"

namespace {

using host::Frame;

constexpr int columns = Frame::columns;

// A screen like the editor's: a status line and 24 rows of program text.
Frame editor_screen(int first_line) {
  Frame f;
  for (auto& c : f.cells) c = {' ', 0x07};
  std::string status = " FILE: MAIN.C   LINE: 1   COLUMN: 1   MODE: COMMAND";
  for (int c = 0; c < columns; ++c) {
    f.cells[c] = {static_cast<std::uint8_t>(c < static_cast<int>(status.size()) ? status[c] : ' '), 0x24};
  }
  for (int r = 1; r < Frame::rows; ++r) {
    std::string text = "    x = compute(" + std::to_string(first_line + r) + ", table[i]);  /* step */";
    for (std::size_t i = 0; i < text.size(); ++i) {
      f.cells[r * columns + static_cast<int>(i)] = {static_cast<std::uint8_t>(text[i]), 0x07};
    }
  }
  f.cursor_row = 5;
  f.cursor_column = 10;
  return f;
}

struct Case {
  const char* name;
  Frame after;
};

void measure(const Case& c, const Frame& before) {
  host::TerminalState state;
  host::render(state, before, {});
  host::TerminalState start = state;
  std::size_t bytes = host::render(state, c.after, {}).size();
  constexpr int runs = 2000;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    host::TerminalState s = start;
    host::render(s, c.after, {});
  }
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / runs;
  std::printf("%-22s %6zu bytes %8.1f us\n", c.name, bytes, us);
}

// Windows onto a file, each `step` lines below the one before (24: PgDn, 1: the window
// scrolling): the bytes and time per update, and a checksum of every byte sent, so that a
// change to the renderer shows whether its output changed.
void measure_file(const char* name, const std::vector<std::string>& lines, int step) {
  const int text_rows = Frame::rows - 1;
  const int pages = std::min(500, (static_cast<int>(lines.size()) - text_rows) / step);
  if (pages < 2) return;
  std::vector<Frame> frames(static_cast<std::size_t>(pages));
  for (int p = 0; p < pages; ++p) {
    Frame& f = frames[static_cast<std::size_t>(p)];
    f = editor_screen(0);
    for (int r = 1; r < Frame::rows; ++r) {
      const std::string& text = lines[static_cast<std::size_t>(p * step + r - 1)];
      for (int c = 0; c < columns; ++c)
        f.cells[r * columns + c].ch = static_cast<std::uint8_t>(c < static_cast<int>(text.size()) ? text[c] : ' ');
    }
  }
  host::TerminalState state;
  host::render(state, frames[0], {});
  std::size_t bytes = 0;
  std::uint64_t sum = 1469598103934665603ull;
  auto t0 = std::chrono::steady_clock::now();
  for (int p = 1; p < pages; ++p) {
    std::string out = host::render(state, frames[static_cast<std::size_t>(p)], {});
    bytes += out.size();
    for (unsigned char b : out) sum = (sum ^ b) * 1099511628211ull;
  }
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%-22s %6.1f bytes %8.1f us   (%d updates, checksum %016llx)\n", name,
              static_cast<double>(bytes) / (pages - 1), us / (pages - 1), pages - 1,
              static_cast<unsigned long long>(sum));
}

void measure_file(const char* path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  measure_file("file, page by page", lines, Frame::rows - 1);
  measure_file("file, line by line", lines, 1);
}

}  // namespace

// Without arguments, typical single updates; with a file, windows onto it.
int main(int argc, char** argv) {
  if (argc > 1) {
    measure_file(argv[1]);
    return 0;
  }
  Frame before = editor_screen(0);

  Frame one_cell = before;
  one_cell.cells[12 * columns + 20].ch = 'Q';

  Frame one_row = before;
  std::string row = "    y = other(42, list[j]);";
  for (int c = 0; c < columns; ++c) {
    one_row.cells[12 * columns + c].ch = c < static_cast<int>(row.size()) ? row[c] : ' ';
  }

  Frame scroll = editor_screen(1);
  for (int c = 0; c < columns; ++c) scroll.cells[c] = before.cells[c];  // same status line

  // Every text row replaced by rows of other lengths and contents, as a page key gives.
  Frame page = before;
  for (int r = 1; r < Frame::rows; ++r) {
    std::string text = std::string(static_cast<std::size_t>(r % 9), ' ') + "if (count_" +
                       std::to_string(r * 7) + " > limit) { total += " + std::to_string(r) + "; }";
    for (int c = 0; c < columns; ++c)
      page.cells[r * columns + c].ch = c < static_cast<int>(text.size()) ? text[c] : ' ';
  }

  std::printf("%-22s %12s %11s\n", "update", "output", "time");
  measure({"one changed cell", one_cell}, before);
  measure({"one changed row", one_row}, before);
  measure({"one-line scroll", scroll}, before);
  measure({"new page", page}, before);
  host::TerminalState unknown;
  Frame full = before;
  std::size_t full_bytes = host::render(unknown, full, {}).size();
  constexpr int repaints = 2000;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < repaints; ++i) {
    host::TerminalState fresh;
    host::render(fresh, full, {});
  }
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / repaints;
  std::printf("%-22s %6zu bytes %8.1f us\n", "full repaint", full_bytes, us);
  return 0;
}
