// How a cell's attribute looks on an ANSI terminal, and the SGR bytes that select that look.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/ports.hpp"

namespace host {

// How colours are sent: the terminal's 16 palette indexes; the fixed 256-colour palette for
// the colours whose palette entries many terminals draw too alike (light grey against white,
// dark grey, brown against yellow); or the VGA RGB values.
enum class ColourMode : std::uint8_t { indexed16, indexed256, true_colour };

// The entry of the 256-colour cube or grey ramp nearest to the VGA colour of ANSI index
// `index` (0-15).
std::uint8_t nearest_256(std::uint8_t index);

// Colours are ANSI indexes 0-15 (0 black, 1 red, 2 green, 4 blue, +8 bright).
struct Style {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  // The five bytes compared at once: renditions are compared for every cell drawn.
  bool operator==(const Style& other) const { return std::memcmp(this, &other, sizeof(Style)) == 0; }
};
static_assert(sizeof(Style) == 5);

// A cell as the terminal shows it: the byte whose glyph is drawn and its look. Eight bytes
// with no padding of the compiler's, so that cells compare as one word (the renderer
// compares many thousands a frame).
struct ShownCell {
  std::uint8_t ch = ' ';
  Style style;
  bool known = false;  // false: the terminal's content here is unknown
  std::uint8_t unused = 0;
  bool operator==(const ShownCell& other) const {
    return std::bit_cast<std::uint64_t>(*this) == std::bit_cast<std::uint64_t>(other);
  }
};
static_assert(sizeof(ShownCell) == 8);

// The look of `cell` on a display of `kind`, with blanks made comparable: a blank cell
// differs from another only in its colours, underline and reverse (not in blink).
ShownCell shown_cell(DisplayKind kind, Cell cell);
// shown_cell of `count` cells; each run of one attribute is worked out once.
void shown_cells(DisplayKind kind, const Cell* cells, int count, ShownCell* out);

inline bool is_blank(const ShownCell& cell) {
  return cell.ch == ' ' && !cell.style.underline && !cell.style.reverse;
}

// SGR bytes that change the terminal's rendition from `from` to `to` (empty when equal);
// `from_known` false means the current rendition is unknown (a full reset is sent).
std::string sgr(const Style& from, bool from_known, const Style& to, ColourMode colours);

}  // namespace host
