// INT 17h printer status of the PC BIOS, from the host's printer sink.
#include "machine/machine.hpp"
#include "machine/pc_bios.hpp"

namespace machine::pc_bios {

// Status bits: 0 time-out, 3 I/O error, 4 selected, 7 not busy. Only printer 0 has a sink;
// a missing printer reports time-out and I/O error so that no caller takes it for ready.
std::uint8_t printer_status(Machine& m, std::uint16_t printer) {
  constexpr std::uint8_t ready = 0x90;
  constexpr std::uint8_t not_ready = 0x09;
  host::PrinterSink* sink = m.ports.printer;
  if (printer != 0 || sink == nullptr || !sink->ready()) return not_ready;
  return ready;
}

}  // namespace machine::pc_bios
