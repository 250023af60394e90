// INT 4Bh printer status of the INT 49h machine, from the host's printer sink.
#include "machine/bios49.hpp"
#include "machine/machine.hpp"

namespace machine::bios49 {

std::uint8_t printer_status(Machine& m, std::uint8_t /*dl*/) {
  constexpr std::uint8_t ready = 0x00;
  constexpr std::uint8_t time_out = 0x01;
  host::PrinterSink* sink = m.ports.printer;
  return (sink != nullptr && sink->ready()) ? ready : time_out;
}

}  // namespace machine::bios49
