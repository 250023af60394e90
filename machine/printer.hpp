// The end of a printed section: tells the printer sink that the job is complete.
#pragma once

namespace machine {

struct Machine;

namespace dos {

// Ends the current print job (a print queue then receives it); nothing without a printer.
void end_print_job(Machine& m);

}  // namespace dos
}  // namespace machine
