// Building the DOS side of a machine: the low-memory layout, the program's prefix and block,
// and the drives. `make_machine` runs these and then resets the BIOS.
#pragma once

#include <cstdint>
#include <memory>

#include "machine/machine.hpp"

namespace machine {

// The program as loaded: prefix, code and its 64 KiB data area, in paragraphs.
inline constexpr std::uint16_t prefix_paragraphs = 0x10;
inline constexpr std::uint16_t code_paragraphs = 48 * 64;    // 48 KiB
inline constexpr std::uint16_t data_paragraphs = 64 * 64;    // 64 KiB

// Interrupt table, BIOS data memory size, DOS kernel area, the chain of memory control
// blocks with the program's block owning all free conventional memory, its prefix with the
// command tail.
void lay_out_memory(Machine& m);
// Maps the drives and sets the current drive and directory. Throws std::runtime_error with a
// one-line message when a drive's directory is missing or the current drive is not mapped.
void set_up_drives(Machine& m);
// A machine with memory and drives ready but the BIOS not yet reset.
std::unique_ptr<Machine> build_dos_machine(MachineConfig config, HostPorts ports);

}  // namespace machine
