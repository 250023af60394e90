// Turning a terminal key event into the key word and shift state of one machine's keyboard.
#pragma once

#include <optional>

#include "host/ports.hpp"
#include "machine/bios_state.hpp"

namespace machine {

enum class MachineKind : std::uint8_t;

// The key word (scan*256 + character) and BIOS shift flags for `event`, or nothing for a key
// that machine's keyboard cannot produce (F11, F12, glyphs of 01h-1Fh, ...).
// Shift flags: PC as INT 16h 02h (02h shift, 04h ctrl, 08h alt); INT 49h machine as INT 4Ah
// 02h (04h shift, nothing else). A scripted event passes through unchanged.
std::optional<KeyStroke> map_key(MachineKind kind, const host::KeyEvent& event);

}  // namespace machine
