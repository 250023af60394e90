// Turns frames of the emulated screen into the bytes that bring a terminal from what it showed
// to the new frame. Pure: no I/O; the caller writes the bytes.
//
// The update changes only what differs, by the fewest bytes it finds: cheapest cursor moves
// (relative ones only where no glyph of uncertain width lies between), the terminal's own
// scrolling of rows 2-25 (the text area; the scrolling region stays set to it from the first
// clear), character insert/delete and erase to the end of the row. Terminals are assumed to
// erase with the current background colour, as xterm, tmux and the Linux console do.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>

#include "host/ports.hpp"
#include "host/render_style.hpp"

namespace host {

struct RenderOptions {
  ColourMode colours = ColourMode::indexed16;
  bool cursor_shapes = true;   // DECSCUSR; off for the Linux console, which lacks it
  bool steady_cursor = false;  // non-blinking cursor shapes
  bool synchronized = true;    // wrap updates too large for one terminal read in DEC mode 2026
  // Character insert/delete (CSI @, CSI P). They move cells across column 80, so they are
  // right only on a terminal exactly 80 columns wide: on a wider one they would push cells
  // into the columns right of the screen and pull them back in later. Erase to the end of
  // the row (CSI K) is used only where this holds too.
  bool shift_cells = true;
};

// What the renderer believes the terminal shows. A default-constructed state is unknown:
// the next render clears the terminal and draws everything.
// Everything but the cells: the renderer tries ways of drawing a row on a copy of these and
// of that row alone.
struct TerminalModes {
  bool known = false;
  Style rendition;
  bool rendition_known = false;
  int cursor_row = -1, cursor_column = -1;  // 0-based; -1 unknown
  bool cursor_exact = false;  // column sure enough for relative moves (no wide glyph since)
  CursorShape shape = CursorShape::hidden;  // last shape sent
  bool shape_known = false;
  bool visible = false;
  bool visible_known = false;
};

struct TerminalState : TerminalModes {
  ShownCell cells[Frame::rows * Frame::columns];

  // Forget everything (after a resize, a suspend, or output of anyone else): in place, as a
  // fresh state would take 16 KiB of stack only to be copied.
  void invalidate() {
    static_cast<TerminalModes&>(*this) = TerminalModes{};
    std::fill(std::begin(cells), std::end(cells), ShownCell{});
  }
};

// The bytes that turn the terminal from `state` into `frame`; `state` is updated to match.
// Nothing (an empty string) when the terminal already shows the frame.
std::string render(TerminalState& state, const Frame& frame, const RenderOptions& options);

}  // namespace host
