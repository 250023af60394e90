// Drawn through the same renderer as the editor, so what it shows is what the editor gets.
#include "app/common/key_viewer.hpp"

#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>

#include "host/real_terminal.hpp"
#include "machine/keymap.hpp"
#include "machine/machine.hpp"

namespace app {
namespace {

// Row 0 is the title and row 2 the headings; line_rows is the height left for key lines and also
// the cap on how many run_key_viewer keeps.
constexpr int first_line_row = 3;
constexpr int line_rows = host::Frame::rows - first_line_row;
constexpr std::uint8_t title_attr = 0x70, header_attr = 0x0F, text_attr = 0x07, dropped_attr = 0x04;

// Stops at the right edge, because the cells are one flat array and longer text would run on into
// the next row. `row` and `column` are not checked, so callers must pass ones inside the frame.
void put(host::Frame& f, int row, int column, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) < host::Frame::columns; ++i) {
    f.cells[row * host::Frame::columns + column + static_cast<int>(i)] = {
        static_cast<std::uint8_t>(text[i]), attr};
  }
}

std::string hex_bytes(const std::string& raw) {
  std::string s;
  char b[4];
  for (unsigned char c : raw) {
    std::snprintf(b, sizeof b, "%02x ", c);
    s += b;
  }
  // Ten bytes make 30 characters and fit; eleven make 33, which are cut to nine whole bytes (27)
  // and "...". The result never passes 30, so key_viewer_line can pad it to 32 without cutting.
  if (s.size() > 30) s = s.substr(0, 27) + "...";
  return s;
}

// The PC's INT 16h 02h flags name shift, Ctrl and Alt; the INT 49h machine's INT 4Ah 02h
// flags have only its shift bit (04h).
std::string shift_names(machine::MachineKind kind, std::uint8_t flags) {
  std::string s;
  if (kind == machine::MachineKind::int49) {
    if (flags & 0x04) s += " shift";
  } else {
    if (flags & 0x03) s += " shift";
    if (flags & 0x04) s += " ctrl";
    if (flags & 0x08) s += " alt";
  }
  return s.empty() ? " -" : s;
}

struct Line {
  std::string text;
  std::uint8_t attr;
};

Line describe(machine::MachineKind kind, const host::KeyEvent& e) {
  const std::optional<machine::KeyStroke> k = machine::map_key(kind, e);
  return {key_viewer_line(kind, e), k ? text_attr : dropped_attr};
}

host::Frame page(const std::deque<Line>& lines) {
  host::Frame f;
  for (auto& c : f.cells) c = {' ', text_attr};
  put(f, 0, 0, std::string(host::Frame::columns, ' '), title_attr);
  put(f, 0, 1, "MERIVEX key viewer - press keys; ESC three times in a row ends it", title_attr);
  put(f, 2, 0, "host bytes                      key word        shift state", header_attr);
  // Lines sit at the bottom of the page, newest last. This holds only while there are at most
  // line_rows of them; one more would start above first_line_row.
  int row = first_line_row + line_rows - static_cast<int>(lines.size());
  for (const Line& l : lines) put(f, row++, 0, l.text, l.attr);
  f.cursor_shape = host::CursorShape::hidden;
  return f;
}

}  // namespace

std::string key_viewer_line(machine::MachineKind kind, const host::KeyEvent& e) {
  const std::optional<machine::KeyStroke> k = machine::map_key(kind, e);
  std::string text = hex_bytes(e.raw);
  text.resize(32, ' ');
  if (!k) return text + "no key word (this keyboard has none)";
  char word[64];
  std::snprintf(word, sizeof word, "%04Xh %5u   %02Xh", k->word, k->word, k->shift_flags);
  return text + word + shift_names(kind, k->shift_flags);
}

int run_key_viewer(machine::MachineKind kind, const std::string& program_name) {
  try {
    // Declared inside the try block, so the terminal object is already destroyed when a handler
    // below prints its message.
    host::RealTerminal terminal;
    std::deque<Line> lines;
    int escapes = 0;
    terminal.present(page(lines));
    while (escapes < 3) {
      auto event = terminal.next_key(-1);
      if (!event) continue;
      auto stroke = machine::map_key(kind, *event);
      // 011Bh is ESC (scan code 01h, character 1Bh). Any other key, even one without a key word,
      // sets the count back to 0.
      escapes = stroke && stroke->word == 0x011B ? escapes + 1 : 0;
      lines.push_back(describe(kind, *event));
      if (static_cast<int>(lines.size()) > line_rows) lines.pop_front();
      terminal.present(page(lines));
    }
  } catch (const host::InputClosed&) {
    return 0;
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), e.what());
    return 1;
  }
  return 0;
}

}  // namespace app
