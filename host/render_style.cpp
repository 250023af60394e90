// PC colour numbers have blue in bit 0 and red in bit 2; ANSI has them the other way round.
// Bright colours use SGR 90-97 rather than bold, which many terminals draw as a font change.
#include "host/render_style.hpp"

#include <array>
#include <bit>
#include <string_view>

namespace host {
namespace {

// VGA RGB of each ANSI index; brown (3) is the VGA's dark yellow.
constexpr std::uint32_t vga_rgb[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

std::uint8_t ansi_of_pc(std::uint8_t pc) {  // 4-bit PC colour -> ANSI index
  return static_cast<std::uint8_t>((pc & 0x0A) | ((pc & 1) << 2) | ((pc >> 2) & 1));
}

ShownCell pc_colour(Cell c) {
  ShownCell s{c.ch, {}, true};
  s.style.fg = ansi_of_pc(c.attr & 0x0F);
  s.style.bg = ansi_of_pc((c.attr >> 4) & 0x07);
  s.style.blink = (c.attr & 0x80) != 0;
  return s;
}

// Mode 7: 00h/08h/80h/88h invisible, x1h underlined, 70h reverse, bit 3 bright, bit 7 blink.
ShownCell pc_mono(Cell c) {
  ShownCell s{c.ch, {}, true};
  std::uint8_t a = c.attr;
  s.style.blink = (a & 0x80) != 0;
  if ((a & 0x77) == 0) {
    s.ch = ' ';
  } else if ((a & 0x77) == 0x70) {
    s.style.reverse = true;
  } else {
    s.style.underline = (a & 0x07) == 0x01;
  }
  if (a & 0x08) s.style.fg = 15;
  return s;
}

// INT 49h machine: bits 0-2 colour (0 blue, 1 red, 2 green), 3 visible, 4 blink, 5 reverse,
// 6 underline.
ShownCell int49(Cell c) {
  ShownCell s{c.ch, {}, true};
  std::uint8_t a = c.attr;
  s.style.fg = static_cast<std::uint8_t>(((a >> 1) & 1) | ((a >> 1) & 2) | ((a & 1) << 2));
  if (!(a & 0x08)) s.ch = ' ';
  s.style.blink = (a & 0x10) != 0;
  s.style.reverse = (a & 0x20) != 0;
  s.style.underline = (a & 0x40) != 0;
  return s;
}

// The 256-colour palette's levels: a 6x6x6 cube from index 16, then 24 greys from 232.
constexpr std::uint8_t cube_level[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr std::uint32_t rgb_256(int entry) {
  if (entry >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (entry - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int n = entry - 16;
  return static_cast<std::uint32_t>(cube_level[n / 36] << 16 | cube_level[n / 6 % 6] << 8 | cube_level[n % 6]);
}

constexpr int distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

constexpr std::uint8_t nearest_entry(std::uint32_t want) {
  int best = 16;
  for (int entry = 17; entry < 256; ++entry) {
    if (distance(rgb_256(entry), want) < distance(rgb_256(best), want)) best = entry;
  }
  return static_cast<std::uint8_t>(best);
}

constexpr std::array<std::uint8_t, 16> nearest_entries = [] {
  std::array<std::uint8_t, 16> entries{};
  for (int i = 0; i < 16; ++i) entries[static_cast<std::size_t>(i)] = nearest_entry(vga_rgb[i]);
  return entries;
}();

// Which ANSI indexes go out as 256-colour entries in that mode: light grey (7), whose palette
// entry is near white in xterm, kitty and VTE, so that text and the brighter block look
// alike; dark grey (8), drawn much lighter there; brown (3), drawn as olive or yellow.
constexpr bool from_256[16] = {false, false, false, true, false, false, false, true, true};

void colour(std::string& out, std::uint8_t index, bool background, ColourMode colours) {
  if (!out.empty()) out += ';';
  if (colours == ColourMode::true_colour) {
    std::uint32_t rgb = vga_rgb[index & 15];
    out += background ? "48;2;" : "38;2;";
    out += std::to_string(rgb >> 16) + ';' + std::to_string((rgb >> 8) & 0xFF) + ';' +
           std::to_string(rgb & 0xFF);
    return;
  }
  if (colours == ColourMode::indexed256 && from_256[index & 15]) {
    out += background ? "48;5;" : "38;5;";
    out += std::to_string(nearest_entries[index & 15]);
    return;
  }
  int base = (background ? 40 : 30) + (index >= 8 ? 60 : 0);
  out += std::to_string(base + (index & 7));
}

void flag(std::string& out, bool from, bool to, std::string_view on, std::string_view off) {
  if (from == to) return;
  if (!out.empty()) out += ';';
  out += to ? on : off;
}

}  // namespace

ShownCell shown_cell(DisplayKind kind, Cell cell) {
  ShownCell s = kind == DisplayKind::pc_mono ? pc_mono(cell)
                : kind == DisplayKind::int49 ? int49(cell)
                                             : pc_colour(cell);
  if (s.ch == 0x00) s.ch = ' ';
  if (s.ch == ' ' && !s.style.underline) {
    // A blank shows its background (its foreground, under reverse). Its foreground is kept
    // all the same: terminals draw the cursor over a blank in that colour.
    if (s.style.reverse) s.style.bg = 0;
    s.style.blink = false;
  }
  return s;
}

// A glyph other than NUL and blank shows as itself unless the attribute hides it; so an
// attribute has two looks, one for glyphs and one for blanks.
// The cells of a run of one attribute are made as words, without branches: the look of a
// glyph with its byte put in, or that of a blank.
void shown_cells(DisplayKind kind, const Cell* cells, int count, ShownCell* out) {
  static_assert(std::endian::native == std::endian::little, "the glyph is a cell's low byte");
  for (int i = 0; i < count;) {
    const std::uint8_t attr = cells[i].attr;
    const ShownCell glyph = shown_cell(kind, Cell{'A', attr});
    const auto blank = std::bit_cast<std::uint64_t>(shown_cell(kind, Cell{' ', attr}));
    const auto look = std::bit_cast<std::uint64_t>(glyph) & ~std::uint64_t{0xFF};
    const bool hidden = glyph.ch != 'A';
    int end = i + 1;
    while (end < count && cells[end].attr == attr) ++end;
    for (; i < end; ++i) {
      const std::uint8_t ch = cells[i].ch;
      const bool shows_blank = hidden | (ch == 0) | (ch == ' ');
      out[i] = std::bit_cast<ShownCell>(shows_blank ? blank : look | ch);
    }
  }
}

std::uint8_t nearest_256(std::uint8_t index) { return nearest_entries[index & 15]; }

std::string sgr(const Style& from, bool from_known, const Style& to, ColourMode colours) {
  if (from_known && from == to) return {};
  std::string full = "0";
  colour(full, to.fg, false, colours);
  colour(full, to.bg, true, colours);
  if (to.blink) full += ";5";
  if (to.underline) full += ";4";
  if (to.reverse) full += ";7";
  if (!from_known) return "\x1b[" + full + "m";
  std::string delta;
  flag(delta, from.blink, to.blink, "5", "25");
  flag(delta, from.underline, to.underline, "4", "24");
  flag(delta, from.reverse, to.reverse, "7", "27");
  if (from.fg != to.fg) colour(delta, to.fg, false, colours);
  if (from.bg != to.bg) colour(delta, to.bg, true, colours);
  return "\x1b[" + (delta.size() < full.size() ? delta : full) + "m";
}

}  // namespace host
