// The emulated computer: memory, DOS, the BIOS of one of the two machines, and the host ports.
// The machine knows nothing of the editor. Build one with `make_machine`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/ports.hpp"
#include "machine/bios_state.hpp"
#include "machine/display_pacing.hpp"
#include "machine/dos_state.hpp"
#include "machine/memory.hpp"

namespace machine {

enum class MachineKind : std::uint8_t { pc, int49 };  // declared also in keymap.hpp

struct DriveMapping {
  char letter = 'C';     // 'A'..'Z'
  std::string host_root; // absolute host directory that is this drive's root
};

struct MachineConfig {
  MachineKind kind = MachineKind::pc;
  bool mono = false;                   // PC only: video mode 7 instead of 3
  std::uint32_t memory_kb = 640;       // conventional memory
  std::vector<DriveMapping> drives;    // default: C: = "/"
  char current_drive = 'C';
  std::string current_host_directory;  // host directory that becomes the current DOS directory
  std::string settings_host_file;      // stands for \MERIVEX.FNC in the root of the start-up drive
  std::string command_tail;            // the DOS command tail (the name to edit)
};

struct HostPorts {
  host::Terminal* terminal = nullptr;
  host::Clock* clock = nullptr;
  host::PrinterSink* printer = nullptr;  // null: printer not ready
};

struct Machine {
  MachineConfig config;
  HostPorts ports;
  Memory memory;
  BiosState bios;
  DosState dos;
  DisplayPacing pacing;
};

// Builds a ready machine: memory laid out, the program's block allocated, drives mapped,
// video mode set. Throws std::runtime_error with a one-line message when a drive's host
// directory does not exist.
std::unique_ptr<Machine> make_machine(MachineConfig config, HostPorts ports);

// Presents the screen: now when `force` (before a wait), else when the work rule of
// display_pacing.hpp says it is due.
void refresh_display(Machine& m, bool force);

// Idles until a key event arrives or `max_ms` pass (the headless clock jumps at once), with
// the screen shown first; a key already there is taken without a wait.
void wait_for_event(Machine& m, int max_ms);

}  // namespace machine
