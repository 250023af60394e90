// An editor over a fake console and a bare machine whose line store region is laid out by
// hand, for store tests that need no DOS.
#pragma once

#include <cstdint>

#include "console/pc/pc_build_values.hpp"
#include "core/editor.hpp"
#include "store/heap.hpp"
#include "tests/support/fake_console.hpp"

namespace store_testing {

struct BareEditor {
  // A line store of `region_bytes` at linear 20000h.
  explicit BareEditor(std::uint32_t region_bytes) : fake(console::pc::build_values()) {
    store::heap::attach_region(editor.store, fake.machine, machine::Segment{0x2000}, region_bytes);
  }

  testing_support::FakeEditor fake;
  core::Editor& editor = fake.editor;
  testing_support::FakeConsole& console = fake.console;
};

}  // namespace store_testing
