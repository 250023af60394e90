// Either console backend over a machine built by hand, with the screen read back from video
// memory.
#pragma once

#include <memory>
#include <string>

#include "console/console.hpp"
#include "console/int49/int49_console.hpp"
#include "console/pc/pc_console.hpp"
#include "machine/display.hpp"
#include "tests/machine/bench.hpp"

namespace console_tests {

// Both PC values use the same console class and differ in the flag passed to the base.
enum class Backend { pc_colour, pc_mono, int49 };

// The base builds the machine before the constructor body hands it to the console, and is
// destroyed after the console.
struct ConsoleBench : machine_tests::Bench {
  explicit ConsoleBench(Backend backend)
      : Bench(backend == Backend::int49 ? machine::MachineKind::int49 : machine::MachineKind::pc,
              backend == Backend::pc_mono) {
    if (backend == Backend::int49) {
      console = std::make_unique<console::int49::Int49Console>(m);
    } else {
      console = std::make_unique<console::pc::PcConsole>(m);
    }
  }
  bool int49() const { return m.config.kind == machine::MachineKind::int49; }
  // PC cells take two bytes, character first, and int49 cells one: cell 85 (row 1, column 5) is at
  // offset 170 on the PC and 85 on int49.
  char char_at(int cell) const {
    return static_cast<char>(int49() ? m.memory.read8(machine::int49_screen + cell)
                                     : m.memory.read8(machine::pc_screen(m) + 2 * cell));
  }
  // On int49 the attribute comes from the BIOS state, not from screen memory.
  int attr_at(int cell) const {
    return int49() ? m.bios.cell_attributes[cell] : m.memory.read8(machine::pc_screen(m) + 2 * cell + 1);
  }
  std::string row(int r) const {
    std::string text;
    for (int c = 0; c < 80; ++c) text += char_at(80 * r + c);
    return text;
  }
  // Length and cell are narrowed to 16 bits, so both must stay below 65536.
  void put(int cell, const std::string& text, std::uint8_t attribute) {
    console->put_text(reinterpret_cast<const std::uint8_t*>(text.data()),
                      static_cast<std::uint16_t>(text.size()), static_cast<std::uint16_t>(cell),
                      attribute);
  }
  std::unique_ptr<console::Console> console;
};

// A new enum value must be added here too, or loops over this list miss it.
constexpr Backend all_backends[] = {Backend::pc_colour, Backend::pc_mono, Backend::int49};

}  // namespace console_tests
