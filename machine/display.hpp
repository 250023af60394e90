// The screen as the host sees it: where each machine keeps its text cells, and how the BIOS
// registers turn into the frame that the terminal shows.
#pragma once

#include "host/ports.hpp"
#include "machine/memory.hpp"

namespace machine {

struct Machine;

constexpr LinearAddress colour_screen = 0xB8000;  // PC, every mode but 7: char, attr per cell
constexpr LinearAddress mono_screen = 0xB0000;    // PC, mode 7: char, attr per cell
constexpr LinearAddress int49_screen = 0xDE000;   // INT 49h machine: one char byte per cell

// Screen memory of the PC's current video mode.
LinearAddress pc_screen(const Machine& m);

// The cursor shape the registers CH (start) and CL (end) give on this machine and mode.
host::CursorShape cursor_shape(const Machine& m);

// The picture in video memory now: cells, cursor position and shape.
void build_frame(const Machine& m, host::Frame& frame);

}  // namespace machine
