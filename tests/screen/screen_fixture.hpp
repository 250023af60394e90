// An editor over a fake console that also keeps the cursor position that move_cursor sets
// and counts clear-screen calls: enough for the row-0 dialogue, the status line and the help
// screen, which reach the console alone.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "console/build_values.hpp"
#include "tests/support/fake_console.hpp"

namespace screen_testing {

class CursorConsole : public testing_support::FakeConsole {
 public:
  std::uint16_t bios_video(std::uint16_t function, std::uint16_t, std::uint16_t bh,
                           std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t dh,
                           std::uint16_t dl) override {
    if (function == 0x02 && bh == 0) position = {dh, dl};
    if (function == 0x07 || function == 0x13) ++clears;
    return 0;
  }
  void put_text(const std::uint8_t* text, std::uint16_t count, std::uint16_t cell_index,
                std::uint8_t attribute) override {
    cells_end = std::max(cells_end, cell_index + count);
    if (cell_index + count <= 2000) FakeConsole::put_text(text, count, cell_index, attribute);
  }
  // Key words for a script: characters as typed, and the few keys a field edits with.
  void type(const std::string& keys) {
    for (const char c : keys) push_key(static_cast<std::uint8_t>(c));
  }

  std::pair<int, int> position{-1, -1};  // row, column
  int clears = 0;
  int cells_end = 0;  // one past the last cell any write reached
};

inline constexpr std::uint16_t right_key = 0x4D00, left_key = 0x4B00, insert_key = 0x5200,
                               delete_key = 0x5300, backspace_key = 0x0E08, return_key = 0x1C0D,
                               escape_key = 0x011B, up_key = 0x4800, tab_key = 0x0F09;

// A test name from a case's description: letters and digits kept, the rest "_".
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name;
    for (const char* p = info.param.name; *p != 0; ++p) {
      name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
  }
};

struct ScreenEditor {
  explicit ScreenEditor(const console::BuildValues& build) : editor(machine, console, build) {
    console.add_drive(2);
  }
  std::string row(int r) const { return console.row_text(r, 0, 80); }
  std::uint8_t attr(int r, int c) const { return console.cells[r * 80 + c].attr; }

  machine::Machine machine;
  CursorConsole console;
  core::Editor editor;
};

}  // namespace screen_testing
