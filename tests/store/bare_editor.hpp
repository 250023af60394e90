// An editor record over a bare machine whose line store region is laid out by hand, and a
// console that answers every key request with ESC and counts the requests. For store tests
// that need no screen.
#pragma once

#include <memory>

#include "console/console.hpp"
#include "console/pc/pc_build_values.hpp"
#include "core/editor.hpp"
#include "machine/machine.hpp"
#include "store/heap.hpp"

namespace store_testing {

class CountingConsole : public console::Console {
 public:
  int keys_taken = 0;

  std::uint16_t get_key() override {
    ++keys_taken;
    return 0x011B;
  }
  std::int16_t shift_key_down() override { return 0; }
  std::uint16_t printer_status() override { return 0; }
  std::uint16_t bios_video(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                           std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t) override {
    return 0;
  }
  void put_text(const std::uint8_t*, std::uint16_t, std::uint16_t, std::uint8_t) override {}
  void put_numbered_line(std::uint8_t*, std::int16_t, std::int16_t, std::uint16_t, std::uint8_t*,
                         std::int16_t, std::uint16_t, std::uint8_t) override {}
  void set_cursor_shape(std::uint8_t, std::uint8_t) override {}
  std::int16_t select_disk(std::int16_t) override { return 0; }
  std::int16_t change_or_get_directory(std::string&, std::int16_t, std::int16_t) override {
    return 0;
  }
  std::int16_t find_first(const std::string&, std::uint16_t, machine::SearchRecord&) override {
    return 18;
  }
  std::int16_t find_next(machine::SearchRecord&) override { return 18; }
};

struct BareEditor {
  // A line store of `region_bytes` at linear 20000h.
  explicit BareEditor(std::uint32_t region_bytes) {
    store::heap::attach_region(editor.store, *machine, machine::Segment{0x2000}, region_bytes);
  }

  std::unique_ptr<machine::Machine> machine = std::make_unique<machine::Machine>();
  CountingConsole console;
  core::Editor editor{*machine, console, console::pc::build_values()};
};

}  // namespace store_testing
