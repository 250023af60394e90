// The small interfaces through which the emulated machine reaches the real world.
// The real host (terminal, clock, printer) and the headless test host implement them.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace host {

// A key as the terminal decoder understands it, before any machine turns it into a key word.
enum class Key : std::uint8_t {
  none,
  character,  // `text` holds the code page 437 byte of a typed character (ASCII or not)
  enter, escape, backspace, tab,
  up, down, left, right, home, end, page_up, page_down, insert, del,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10,
  keypad_0, keypad_1, keypad_2, keypad_3, keypad_4, keypad_5, keypad_6, keypad_7, keypad_8,
  keypad_9, keypad_dot, keypad_enter, keypad_plus, keypad_minus, keypad_star, keypad_slash,
  uncoded_character,  // a typed character that has no code page 437 byte (the bell answers it)
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct KeyEvent {
  Key key = Key::none;
  Modifiers mods;
  std::uint8_t text = 0;  // code page 437 byte for Key::character (letters keep their case)
  std::string raw;        // the host bytes the event was decoded from (for the key viewer)
  // A key word handed over ready-made (headless test scripts): the machine buffers it as is,
  // with `scripted_shift` as the BIOS shift flags of that key.
  bool scripted = false;
  std::uint16_t scripted_word = 0;
  std::uint8_t scripted_shift = 0;
};

// One screen cell as the display shows it; attribute meaning depends on `Display::kind`.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 2, "cells compare as bytes");

enum class DisplayKind : std::uint8_t {
  pc_colour,  // PC text attribute: fg bits 0-3, bg bits 4-6, bit 7 blink
  pc_mono,    // mode 7: 07h normal, 0Fh bright, 70h reverse
  int49,      // INT 49h machine: bits 0-2 colour (0 blue, 1 red, 2 green), 3 visible,
              // 4 blink, 5 reverse, 6 underline
};

enum class CursorShape : std::uint8_t { hidden, block, bar, underline };

// What the emulated machine shows: 25 rows of 80 cells, the cursor and its shape.
struct Frame {
  static constexpr int rows = 25;
  static constexpr int columns = 80;
  DisplayKind kind = DisplayKind::pc_colour;
  Cell cells[rows * columns];
  int cursor_row = 0;     // 0-based; outside 0..24 means not shown
  int cursor_column = 0;  // 0-based
  CursorShape cursor_shape = CursorShape::underline;
  // Cells compare as one block of bytes: a frame is compared with the one shown whenever the
  // machine waits.
  bool operator==(const Frame& other) const {
    return kind == other.kind && cursor_row == other.cursor_row &&
           cursor_column == other.cursor_column && cursor_shape == other.cursor_shape &&
           std::memcmp(cells, other.cells, sizeof cells) == 0;
  }
};

// Thrown by Terminal::next_key when no input will ever come again: a headless script was
// closed, or the real terminal hung up.
struct InputClosed {};

// The terminal: keys in, frames out.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Waits at most timeout_ms (negative: for ever) for the next key event. Returns nothing when
  // the time ran out.
  virtual std::optional<KeyEvent> next_key(int timeout_ms) = 0;
  // Shows a new picture now (a terminal that cannot show it yet shows it once it can); the
  // caller decides how often: the emulated machine paces the screen.
  virtual void present(const Frame& frame) = 0;
  // Rings the terminal's bell.
  virtual void bell() = 0;
};

// Wall-clock time, for the DOS time of day and for pacing.
struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay time_of_day() = 0;
  // Milliseconds from an arbitrary start; never goes back.
  virtual std::uint64_t monotonic_ms() = 0;
};

// Where printed bytes go.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual bool ready() = 0;
  virtual void write(std::uint8_t byte) = 0;
  // Ends one printed section (a job for a print queue); a file sink just flushes.
  virtual void end_job() = 0;
  // The bytes of the jobs that follow are UTF-8 text (true) or code page 437 (false, at
  // first). A sink that keeps every byte as it is ignores it.
  virtual void set_utf8_text(bool utf8) { (void)utf8; }
};

}  // namespace host
