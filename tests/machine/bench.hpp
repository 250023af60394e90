// A machine built by hand on the headless host, for the BIOS and display tests.
#pragma once

#include <string>

#include "host/headless.hpp"
#include "machine/bios_state.hpp"
#include "machine/machine.hpp"

namespace machine_tests {

struct Bench {
  explicit Bench(machine::MachineKind kind = machine::MachineKind::pc, bool mono = false) {
    m.config.kind = kind;
    m.config.mono = mono;
    m.ports = {&terminal, &clock, &printer};
    machine::reset_bios(m);
  }
  host::HeadlessClock clock;
  host::HeadlessTerminal terminal{clock};
  host::MemoryPrinter printer;
  machine::Machine m;
};

}  // namespace machine_tests
