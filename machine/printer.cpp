/*
 * Passes the end of a job to the host's printer sink.
 */
#include "machine/printer.hpp"

#include "machine/machine.hpp"

namespace machine::dos {

void end_print_job(Machine& m) {
  if (m.ports.printer != nullptr) m.ports.printer->end_job();
}

}  // namespace machine::dos
